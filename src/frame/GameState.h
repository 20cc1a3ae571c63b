/*
 * Defines the game states and their printable names; the values run from 0 without gaps because
 * they are also counted through as window groups.
 */
#pragma once

#include "engine/core/EnumNames.h"

#include <cstdint>

enum class GameState : int32_t { None = 0, Loading = 1, Main = 2, Battle = 3, GameOver = 4 };

/* Must match the enum: SwitchState closes groups 0 to 4 with it, and a sixth state needs 6 here. */
constexpr int GAME_STATE_COUNT = 5;

template <>
struct qs::EnumInfo<GameState> {
    static constexpr std::string_view typeName = "GameState";
    static constexpr std::pair<GameState, std::string_view> entries[] = {{GameState::None, "None"},
                                                                         {GameState::Loading, "Loading"},
                                                                         {GameState::Main, "Main"},
                                                                         {GameState::Battle, "Battle"},
                                                                         {GameState::GameOver, "GameOver"}};
};
