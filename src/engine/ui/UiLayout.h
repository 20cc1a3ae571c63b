#pragma once
// The layout pass of the UI, once a frame after the animations (order 400): root canvases re-place
// themselves over the screen when its size or their scale changed, every rectangle catches up with its
// parent's (children keep their anchored positions, stretched ones resize), and grids re-lay their
// children. When nothing changed it only checks: the screen size, each rectangle's parent, each grid's
// children. Code that needs the layout at once (after filling a grid, say) may run it directly.

#include "engine/loop/PlayerLoop.h"

#include <cstdint>

namespace qs {

class UiLayout final : public FrameStepper {
public:
    static constexpr int STEP_ORDER = 400;

    static UiLayout& Instance();
    void Step() override { Run(); }
    static void Run();

private:
    static void SyncAll();
    static uint32_t& LastGeneration();
};

} // namespace qs
