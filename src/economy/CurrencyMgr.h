#pragma once
// The player's gold: one balance shared by all worlds, saved on every change and announced on the bus
// as [change, new balance].

#include "frame/Singleton.h"
#include "persistence/SaveProxy.h"

#include <memory>

class CurrencyMgr : public Singleton<CurrencyMgr> {
public:
    static constexpr const char* GOLD = "Gold";
    static constexpr double DEFAULT_GOLD = 150.0;

    void Init();
    void Clear() {}

    double Gold() const { return m_gold; }
    // Stores the new balance at once and sends GoldChange, also when it did not change.
    void SetGold(double value);
    void AddValue(double value) { SetGold(m_gold + value); }
    // No lower bound: callers offer a purchase only while the gold covers it.
    void MinusValue(double value) { SetGold(m_gold - value); }

    double m_gold = DEFAULT_GOLD;
    std::unique_ptr<SaveProxy> save;
};
