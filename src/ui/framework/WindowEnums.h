/*
 * Defines the enums behind window settings and mask reuse, together with their name tables. Each
 * qs::EnumInfo specialisation pairs the enumerators with text, the form in which engine code can
 * match names to values. Nothing ties a table to its enum, so a new enumerator needs its own entry
 * there.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

// The layer a window lives on, lowest first.
enum class WindowType : int32_t { Normal = 0, Modal = 1, Tips = 2, System = 3 };

// How a window opens and closes.
enum class OpenAnimType : int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    // Two animations at once; BaseWindow keeps fadeTweener for the fade that runs beside the
    // scale.
    ScaleAndAlpha = 4,
    Custom = 5
};

// Tells whether a mask is taken: SetData sets Use, ClearData sets None, and WindowMgr::GetMaskView
// hands out masks in None again.
enum class UIMaskState : int32_t { None = 0, Use = 1 };

template <>
struct qs::EnumInfo<WindowType> {
    static constexpr std::string_view typeName = "WindowType";
    static constexpr std::pair<WindowType, std::string_view> entries[] = {{WindowType::Normal, "Normal"},
                                                                          {WindowType::Modal, "Modal"},
                                                                          {WindowType::Tips, "Tips"},
                                                                          {WindowType::System, "System"}};
};

template <>
struct qs::EnumInfo<OpenAnimType> {
    static constexpr std::string_view typeName = "OpenAnimType";
    static constexpr std::pair<OpenAnimType, std::string_view> entries[] = {
        {OpenAnimType::None, "None"},
        {OpenAnimType::Position, "Position"},
        {OpenAnimType::Scale, "Scale"},
        {OpenAnimType::Alpha, "Alpha"},
        {OpenAnimType::ScaleAndAlpha, "ScaleAndAlpha"},
        {OpenAnimType::Custom, "Custom"}};
};

template <>
struct qs::EnumInfo<UIMaskState> {
    static constexpr std::string_view typeName = "UIMaskState";
    static constexpr std::pair<UIMaskState, std::string_view> entries[] = {{UIMaskState::None, "None"},
                                                                           {UIMaskState::Use, "Use"}};
};
