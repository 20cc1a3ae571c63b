#pragma once
// The top bar of the main screen: the gold balance, and the cash icon that flying coins land on.

#include "frame/MsgArgs.h"

namespace qs {
class GameObject;
class Image;
class Text;
} // namespace qs

class TopView {
public:
    static constexpr const char* COIN_ICON = "coin_02";

    explicit TopView(qs::GameObject* itemGO);

    void OnPreOpen() { RefreshGoldText(); }
    void RefreshGoldText();
    void InitMsg();
    void ClearMsg();
    void OnGoldChange(MsgArgs _objs);
    // [0] where the coins start (a world position on the screens), [1] how many.
    void OnShowFlyEffect(MsgArgs _objs);

    qs::GameObject* ItemGO = nullptr;
    qs::Text* txtGold = nullptr;
    qs::Image* imgGold = nullptr;
};
