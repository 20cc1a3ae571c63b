#pragma once
// One port on the world map: its price while locked (a green face once affordable, grey before),
// "GO" once bought, a tick on the port being played. A press buys the port if need be and travels
// there through the switch fade.

namespace qs {
class Button;
class GameObject;
class Image;
class Shadow;
class Text;
} // namespace qs

class WorldInfo;

class MapItemView {
public:
    static constexpr const char* UNLOCK = "#27DA1D";
    static constexpr const char* UNLOCK_SHADOW = "#1E9917";
    static constexpr const char* LOCK = "#ABB6BE";
    static constexpr const char* LOCK_SHADOW = "#808C98";

    explicit MapItemView(qs::GameObject* itemGO);
    MapItemView(const MapItemView&) = delete;
    MapItemView& operator=(const MapItemView&) = delete;

    void SetInfo(WorldInfo* worldInfo);
    void Refresh();
    void OnButtonClick();

    qs::GameObject* ItemGO = nullptr;
    qs::Button* btnUnlock = nullptr;
    qs::GameObject* goGO = nullptr;
    qs::GameObject* okGO = nullptr;
    qs::Image* imgButton = nullptr;
    qs::Shadow* shadowButton = nullptr;
    qs::Text* txtCount = nullptr;
    WorldInfo* info = nullptr;
};
