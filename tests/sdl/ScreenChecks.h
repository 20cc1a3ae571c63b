#pragma once
// Checks of a screenshot against what the scene says should be on it, written as data
// (tests/sdl/checks/*.json) so the same checks can follow the port's content as it grows. A check
// either reads the picture alone (enough different colours, a colour at a place on the screen) or
// asks the live scene where something is: the pixels where a shape's centre projects (through the
// engine's own Camera::WorldToScreenPoint, or for 3D content inside a canvas through that canvas's
// screen mapping) show that shape's colour, lit; so do the particles of an effect; a UI element's
// centre shows its image's colour; a text's rectangle holds its letters' colour. Coordinates are
// screen pixels or fractions with the origin at the bottom left, as everywhere in the engine.

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace sdltest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb; // top row first, as the PNG holds it

    bool Load(const std::filesystem::path& file);
    // The pixel at (x, y), origin at the bottom left; black outside.
    qs::Color At(int x, int y) const;
    // Distinct colours, each channel cut to its top five bits.
    int DistinctColors() const;
};

// Whether `seen` is `expected` under some light: nearly the same hue and a brightness within the
// range that sun, sky light, shadow and haze give (`similarity` is the least cosine of the angle
// between the two colours).
bool LitLike(qs::Color seen, qs::Color expected, float similarity);

// Runs each check of `checks` (an array) against the picture and the current scene; returns one
// message per failed check, empty when all pass.
std::vector<std::string> RunChecks(const nlohmann::json& checks, const Picture& picture);

} // namespace sdltest
