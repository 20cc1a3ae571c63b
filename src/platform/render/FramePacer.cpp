#include "platform/render/FramePacer.h"

namespace qs::render {
namespace {
// A frame that takes longer than this is let go rather than stalling the game further.
constexpr GLuint64 WAIT_NANOSECONDS = 1'000'000'000;
} // namespace

FramePacer::~FramePacer() {
    Release();
}

void FramePacer::EndFrame() {
    GLsync current = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (previous != nullptr) {
        glClientWaitSync(previous, GL_SYNC_FLUSH_COMMANDS_BIT, WAIT_NANOSECONDS);
        glDeleteSync(previous);
    }
    previous = current;
}

void FramePacer::Release() {
    if (previous != nullptr) glDeleteSync(previous);
    previous = nullptr;
}

} // namespace qs::render
