#pragma once
// An enumeration for the save tests, named like the guide steps the game stores.

#include "engine/core/EnumNames.h"

enum class TestGuide { None, AddCrane, Merge, Sell, Unnamed };

template <>
struct qs::EnumInfo<TestGuide> {
    static constexpr std::string_view typeName = "TestGuide";
    static constexpr std::pair<TestGuide, std::string_view> entries[] = {{TestGuide::None, "None"},
                                                                         {TestGuide::AddCrane, "AddCrane"},
                                                                         {TestGuide::Merge, "Merge"},
                                                                         {TestGuide::Sell, "Sell"}};
};
