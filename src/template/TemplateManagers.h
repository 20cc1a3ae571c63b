#pragma once
// Managers of the template meta-features (battle, grades, score, shop, daily sign-in, tasks, settings).
// Start-up initialises them in its fixed order; the port game never shows these features, so their
// Init has nothing to load and the battle never starts.

#include "frame/Singleton.h"

class BattleMgr : public Singleton<BattleMgr> {
public:
    void Init() {}
    void Clear() {}
    // Entered only through the Battle game state, which no flow of the port game reaches.
    void StartBattle() {}
};

class GradeMgr : public Singleton<GradeMgr> {
public:
    void Init() {}
    void Clear() {}
};

class ScoreMgr : public Singleton<ScoreMgr> {
public:
    void Init() {}
    void Clear() {}
};

class ShopMgr : public Singleton<ShopMgr> {
public:
    void Init() {}
    void Clear() {}
};

class TaskMgr : public Singleton<TaskMgr> {
public:
    void Init() {}
    void Clear() {}
};

class SignMgr : public Singleton<SignMgr> {
public:
    void Init() {}
    void Clear() {}
};

class SettingsMgr : public Singleton<SettingsMgr> {
public:
    void Init() {}
    void Clear() {}
};
