/*
 * Names the upgrade types; UpgradeInfo puts the entry's text into its save key, so renaming an
 * entry loses touch with stored progress.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

enum class UpgradeType : int32_t { AddCrane = 0, Merge = 1, AddIncome = 2 };

template <>
struct qs::EnumInfo<UpgradeType> {
    static constexpr std::string_view typeName = "UpgradeType";
    static constexpr std::pair<UpgradeType, std::string_view> entries[] = {
        {UpgradeType::AddCrane, "AddCrane"},
        {UpgradeType::Merge, "Merge"},
        {UpgradeType::AddIncome, "AddIncome"}};
};
