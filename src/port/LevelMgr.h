#pragma once
// Builds the current world at start-up (the shared scenery, the worlds, upgrades, cranes, ships and
// camera) and rebuilds it when the player changes worlds.

#include "engine/scene/GameObject.h"
#include "frame/Singleton.h"

// The record of the level being played. The port game has no levels to win: a level counts as
// succeeded only once something marks it so.
struct LevelRecord {
    int level = 1;
    bool IsSucceed = false;
};

class LevelMgr : public Singleton<LevelMgr> {
public:
    static constexpr const char* LEVEL = "LEVEL";
    static constexpr const char* LOG_LEVEL = "LogLevel";
    static constexpr int MAX_LEVEL = 3;

    void Init();
    void Clear() {}
    void LoadLevel();
    void ChangeWorldReload();

    int Level() const { return m_level; }
    // Stores the level; a value above MAX_LEVEL becomes 1.
    void SetLevel(int value);
    int LogLevel() const { return m_log_level; }
    void SetLogLevel(int value);

    // The current level's record (its number follows SetLevel).
    LevelRecord& CurLevel() { return curLevel; }
    qs::Ref<qs::GameObject> EnvTF;
    int m_level = 1;
    int m_log_level = 1;

private:
    LevelRecord curLevel;
};
