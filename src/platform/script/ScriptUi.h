#pragma once
// Finding screen elements for scripts: "WINDOW PATH", where PATH is a "/" path below the window's root
// and a part "#N" stands for the child at index N of the node before it.

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

#include <string>
#include <string_view>

struct ElementLookup {
    qs::GameObject* element = nullptr;
    std::string error; // why there is no element, when there is none
};

ElementLookup FindElement(std::string_view window, std::string_view path);
// The screen point at the centre of an element's rectangle (its position when it has no rectangle).
qs::Vec2 ElementScreenCentre(qs::GameObject& element);
// One JSON line about the element at WINDOW/PATH (see docs/headless.md).
std::string DescribeElement(std::string_view window, std::string_view path);
// The object of the topmost raycast target at a screen point, or nothing.
qs::GameObject* TopmostAt(qs::Vec2 screenPoint);
