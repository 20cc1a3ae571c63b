#pragma once
// The world map: one entry per port, to buy the next port, travel to one, or see which is played.
// Its entries are built once and recomputed at each opening; an open map does not follow the gold.

#include "ui/framework/BaseWindowWrapper.h"
#include "ui/screens/MapItemView.h"

#include <memory>
#include <vector>

namespace qs {
class Button;
}

class MapWindow : public BaseWindowWrapper<MapWindow> {
    QS_COMPONENT(MapWindow)

public:
    static constexpr const char* LIST_PATH = "Root/BG/BG/List";

    void InitCtrl() override;
    void InitMapItem();
    void OnPreOpen() override { RefreshItem(); }
    void RefreshItem();
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick();

    qs::Button* btnClose = nullptr;
    std::vector<std::unique_ptr<MapItemView>> viewList;
};
