/*
 * Pairs each tutorial step with a fixed number and a text name, so that the qs enum helpers can
 * convert between them. The entries repeat the enumerators by hand, so a new step needs both.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

// The tutorial's steps; their names are also parts of save keys.
enum class GuideType : int32_t { None = 0, AddCrane = 1, Merge = 2, Sell = 3 };

template <>
struct qs::EnumInfo<GuideType> {
    static constexpr std::string_view typeName = "GuideType";
    static constexpr std::pair<GuideType, std::string_view> entries[] = {{GuideType::None, "None"},
                                                                         {GuideType::AddCrane, "AddCrane"},
                                                                         {GuideType::Merge, "Merge"},
                                                                         {GuideType::Sell, "Sell"}};
};
