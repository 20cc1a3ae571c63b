#pragma once
// The runner's state line: one JSON object with the game's state, for tests and automation. Fields are
// only ever added, never renamed.

#include <string>

std::string BuildStateLine();
