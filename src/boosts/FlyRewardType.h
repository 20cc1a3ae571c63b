/*
 * Lists the kinds of reward a flying object can carry and gives each value its text name through
 * EnumInfo, where a new kind needs its own entry.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

enum class FlyRewardType : int32_t { Coin = 0, Boost = 1, DoubleIncome = 2 };

template <>
struct qs::EnumInfo<FlyRewardType> {
    static constexpr std::string_view typeName = "FlyRewardType";
    static constexpr std::pair<FlyRewardType, std::string_view> entries[] = {
        {FlyRewardType::Coin, "Coin"},
        {FlyRewardType::Boost, "Boost"},
        {FlyRewardType::DoubleIncome, "DoubleIncome"}};
};
