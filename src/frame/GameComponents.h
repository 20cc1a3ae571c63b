#pragma once

// Registers every component type that content may name: the engine's and the game's.
void RegisterGameComponents();
// Puts the engine's per-frame systems into the player loop: UI events, tweens, animation, particles
// and the UI layout pass.
void InstallEngineSystems();
