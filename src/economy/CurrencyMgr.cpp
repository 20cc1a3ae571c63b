/*
 * Loads the balance at Init; SetGold updates memory and the save before it sends the message, so
 * going from 150 to 100 sends [-50, 100].
 */
#include "economy/CurrencyMgr.h"

#include "frame/Send.h"

#include <limits>

void CurrencyMgr::Init() {
    save = std::make_unique<SaveProxy>(std::vector<std::string>{"Currency"});
    m_gold = save->GetDouble(GOLD, DEFAULT_GOLD, 0, std::numeric_limits<double>::infinity());
}

void CurrencyMgr::SetGold(double value) {
    double old = m_gold;
    m_gold = value;
    if (save) save->SetDouble(GOLD, m_gold);
    Send::SendMsg(SendType::GoldChange, {m_gold - old, m_gold});
}
