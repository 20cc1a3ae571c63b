// UI quads group into as few draw calls as their GL state allows: plain rectangles and texts join
// whatever sprite is bound, a new sprite, scissor, mask level or stencil write starts a new call, and
// a full batch takes nothing more.

#include "platform/render/UiBatch.h"

#include <gtest/gtest.h>

using namespace qs::render;

namespace {

void Quad(UiBatch& b, const UiState& s, float mode) {
    UiVertex q[4] = {};
    for (UiVertex& v : q)
        v.mode = mode;
    b.Add(s, q);
}

TEST(UiBatch, QuadsShareACallUntilTheStateTheyNeedChanges) {
    UiBatch batch(100);
    const UiState plain{};
    UiState spriteA{}, spriteB{};
    spriteA.sprite = 7;
    spriteB.sprite = 8;
    UiState clipped = plain;
    clipped.scissor = {true, 0, 0, 10, 10};
    UiState masked = plain;
    masked.stencilLevel = 1;
    UiState maskWrite = plain;
    maskWrite.write = UiWrite::StencilIncrement;

    Quad(batch, plain, 0);     // call 1
    Quad(batch, spriteA, 1);   // call 2: needs sprite 7
    Quad(batch, plain, 2);     //   text joins it
    Quad(batch, spriteB, 0);   //   a plain quad ignores its sprite
    Quad(batch, spriteA, 3);   //   a silhouette of sprite 7 joins
    Quad(batch, spriteB, 1);   // call 3: sprite 8
    Quad(batch, clipped, 0);   // call 4
    Quad(batch, masked, 0);    // call 5
    Quad(batch, maskWrite, 0); // call 6
    Quad(batch, maskWrite, 0);
    ASSERT_EQ(batch.Commands().size(), 6u);
    const size_t counts[] = {1, 4, 1, 1, 1, 2};
    size_t first = 0;
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(batch.Commands()[i].quadCount, counts[i]) << i;
        EXPECT_EQ(batch.Commands()[i].firstQuad, first) << i;
        first += counts[i];
    }
    EXPECT_EQ(batch.Commands()[1].state.sprite, 7u);
    EXPECT_EQ(batch.Vertices().size(), 40u);
}

TEST(UiBatch, AFullBatchTakesNoMoreQuads) {
    UiBatch batch(2);
    for (int i = 0; i < 3; ++i)
        Quad(batch, {}, 0);
    EXPECT_TRUE(batch.Full());
    EXPECT_EQ(batch.quadCount(), 2u);
    batch.Clear();
    EXPECT_EQ(batch.quadCount(), 0u);
    EXPECT_TRUE(batch.Commands().empty());
}

} // namespace
