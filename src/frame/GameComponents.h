#pragma once

// Registers every component type that content may name: the engine's and the game's.
void RegisterGameComponents();
