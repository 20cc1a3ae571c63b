/*
 * Appends quads in drawing order and extends the last command when the state matches, so draw
 * order is never changed to save a draw call.
 */
#include "platform/render/UiBatch.h"

namespace qs::render {

UiBatch::UiBatch(size_t maxQuads) : maxQuads(maxQuads) {
    vertices.reserve(maxQuads * 4);
    commands.reserve(1024);
}

void UiBatch::Clear() {
    vertices.clear();
    commands.clear();
}

void UiBatch::Add(const UiState& state, const UiVertex quad[4]) {
    // A full batch drops the quad, so callers flush beforehand.
    if (Full()) return;
    // A quad that samples no sprite can join a command of any sprite.
    const bool needsSprite = (quad[0].mode > 0.5f && quad[0].mode < 1.5f) || quad[0].mode > 2.5f;
    if (!commands.empty()) {
        UiCommand& last = commands.back();
        UiState s = state;
        if (!needsSprite) s.sprite = last.state.sprite;
        if (last.state == s) {
            ++last.quadCount;
            vertices.insert(vertices.end(), quad, quad + 4);
            return;
        }
    }
    // quadCount() is read before the vertices go in, which makes it this quad's own index.
    commands.push_back({state, quadCount(), 1});
    vertices.insert(vertices.end(), quad, quad + 4);
}

} // namespace qs::render
