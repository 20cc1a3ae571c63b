#pragma once
// Calls into components from the scene. A call that throws is logged with the component and the
// moment, and the frame goes on, so one faulty behaviour cannot stop the game.

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

#include <exception>

namespace qs::scene_calls {

template <typename F>
void Call(Component& c, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::Error("{}.{} failed: {}", c.GetTypeName(), moment, e.what());
    } catch (...) {
        log::Error("{}.{} failed", c.GetTypeName(), moment);
    }
}

} // namespace qs::scene_calls
