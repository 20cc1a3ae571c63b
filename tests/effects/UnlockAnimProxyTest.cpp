// The unlock animations: pieces dropping into place or growing in child order, each squashing as it
// lands, and the action run once per piece as it shows.

#include "effects/GameSceneTest.h"
#include "effects/UnlockAnimProxy.h"
#include "engine/core/Random.h"

#include <vector>

namespace {

using namespace gametest;

constexpr float DT = 0.01f;

class Unlock : public GameSceneTest {
protected:
    // A parent with the proxy and one child per scale given, each child at x = its index.
    UnlockAnimProxy* Make(const std::vector<qs::Vec3>& scales) {
        qs::GameObject* root = qs::GameObject::Create("Pieces");
        // The parent stands away from the origin so that world and local positions differ: piece 1
        // has local x 1 and world x 11.
        root->transform().SetPosition({10, 0, 0});
        for (size_t i = 0; i < scales.size(); ++i) {
            qs::GameObject* piece = qs::GameObject::Create("Piece" + std::to_string(i));
            // The piece keeps its local placement when it is attached; position and scale are then
            // set in the parent's space.
            piece->transform().SetParent(&root->transform(), qs::WorldStays::No);
            piece->transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            piece->transform().SetLocalScale(scales[i]);
            pieces.push_back(piece);
        }
        return root->AddComponent<UnlockAnimProxy>();
    }
    // Positions are read in the world but scales locally, so expected positions include the
    // parent's 10 on x.
    qs::Vec3 Pos(size_t i) const { return pieces[i]->transform().position(); }
    qs::Vec3 Scale(size_t i) const { return pieces[i]->transform().localScale(); }
    bool Shown(size_t i) const { return pieces[i]->activeSelf(); }

    // The scene holds the objects and these are plain pointers, so an entry must not be used once
    // its piece has been destroyed.
    std::vector<qs::GameObject*> pieces;
};

} // namespace

TEST_F(Unlock, PiecesDropFromAboveAfterTheirDelaysAndComeToRestInTheirPlaces) {
    // Heights and delays are random within their limits; the fixed seed makes each run of this
    // test use the same ones.
    qs::Random::Seed(7);
    UnlockAnimProxy* proxy = Make({{1, 1, 1}, {0, 0, 0}, {2, 2, 2}});
    int shown = 0;
    // The call itself hides the pieces and lifts them, before any frame has run, so they cannot be
    // seen in their final places first.
    proxy->UnlockStartAnim([&] { ++shown; });
    EXPECT_FALSE(Shown(0));
    EXPECT_FALSE(Shown(2));
    EXPECT_TRUE(Shown(1)) << "a piece of zero scale is left alone";
    EXPECT_TRUE(Near(Pos(1), {11, 0, 0}));
    for (size_t i : {0u, 2u}) {
        const qs::Vec3 p = Pos(i);
        EXPECT_NEAR(p.x, 10 + static_cast<float>(i), 1e-4f);
        // The parent is at height 0, so the world height is the drop height itself.
        EXPECT_GE(p.y, UnlockAnimProxy::MIN_HEIGHT);
        EXPECT_LE(p.y, UnlockAnimProxy::MAX_HEIGHT);
    }
    // The margin of 0.02 s, two frames, on either side of the delay limits keeps rounding of the
    // clock from deciding the result.
    RunUntil(UnlockAnimProxy::MIN_DELAY - 0.02, DT);
    EXPECT_FALSE(Shown(0)) << "no piece shows before the shortest delay";
    EXPECT_EQ(shown, 0);
    RunUntil(UnlockAnimProxy::MAX_DELAY + 0.02, DT);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(shown, 2) << "once per animated piece";
    // The extra 0.7 s covers the 0.3 s fall and the squash that follows, even for a piece that
    // started at the longest delay.
    RunUntil(UnlockAnimProxy::MAX_DELAY + 0.7, DT);
    EXPECT_TRUE(Near(Pos(0), {10, 0, 0}));
    EXPECT_TRUE(Near(Pos(2), {12, 0, 0}));
    EXPECT_TRUE(Near(Scale(0), {1, 1, 1})) << "the squash ends at the scale it started from";
    EXPECT_TRUE(Near(Scale(2), {2, 2, 2}));
    EXPECT_EQ(shown, 2);
}

TEST_F(Unlock, AFallingPieceAcceleratesAndTakesThreeTenthsOfASecond) {
    UnlockAnimProxy* proxy = Make({{1, 1, 1}});
    proxy->UnlockStartAnim();
    // Read before the first frame, while the piece is still hidden at its starting height.
    const float top = Pos(0).y;
    std::vector<float> ys; // its height each frame from the frame it shows until it lands
    // The limit of 200 frames, 2 s, ends the loop if the piece never lands; the height check after
    // it then fails.
    for (int frame = 0; frame < 200 && (ys.empty() || ys.back() > 1e-4f); ++frame) {
        Frames(1, DT);
        if (Shown(0)) ys.push_back(Pos(0).y);
    }
    ASSERT_FALSE(ys.empty());
    EXPECT_NEAR(ys.back(), 0, 1e-4f) << "it lands";
    // The number of frames shown gives the length of the fall, with two frames of slack for its
    // first and last frame.
    EXPECT_NEAR(static_cast<float>(ys.size()) * DT, UnlockAnimProxy::FALL_SECONDS, 2 * DT);
    EXPECT_LE(ys.front(), top);
    // Eased in: the first half of the time covers less than half the height.
    EXPECT_LT(top - ys[ys.size() / 2], ys[ys.size() / 2]);
}

TEST_F(Unlock, TheGrowInStartsActivePiecesATenthOfASecondApartByChildIndex) {
    UnlockAnimProxy* proxy = Make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
    // Switched off before the animation starts, since that is when the pieces to animate are
    // chosen.
    pieces[1]->SetActive(false);
    int shown = 0;
    proxy->UnlockStartUpAnim([&] { ++shown; });
    for (size_t i : {0u, 2u}) {
        EXPECT_FALSE(Shown(i));
        EXPECT_TRUE(Near(Scale(i), {0, 0, 0}));
    }
    EXPECT_TRUE(Near(Scale(1), {1, 1, 1})) << "an inactive piece is left alone";
    // Piece i shows at 0.1 × (i + 1) s, so piece 0 at 0.1 and piece 2 at 0.3. The times tested lie
    // half a frame past each slot, so rounding cannot move a piece to the other side of a check.
    RunUntil(0.105, DT);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(2));
    RunUntil(0.205, DT);
    EXPECT_FALSE(Shown(2)) << "the skipped piece keeps its slot in the order";
    EXPECT_FALSE(Shown(1));
    RunUntil(0.305, DT);
    EXPECT_TRUE(Shown(2));
    EXPECT_EQ(shown, 2);
    RunUntil(1.0, DT);
    EXPECT_TRUE(Near(Scale(0), {1, 1, 1}));
    EXPECT_TRUE(Near(Scale(2), {1, 1, 1}));
    EXPECT_FALSE(Shown(1));
}

TEST_F(Unlock, TheSquashGoesNarrowAndTallThenWideAndShortThenBackAndLeavesDepthAlone) {
    // Three different scales keep the axes apart, so a change applied to the wrong one would show.
    // The proxy returned is not needed, because the squash is a static call on a transform.
    Make({{2, 4, 3}});
    UnlockAnimProxy::FallGroundEffect(&pieces[0]->transform());
    RunUntil(0.1, DT);
    // The scale goes from (2, 4) to (1.9, 4.2) at 0.1 s, to (2.1, 3.8) at 0.2 s and back by 0.35
    // s; each change is a twentieth of its axis.
    EXPECT_NEAR(Scale(0).x, 2 - 0.1f, 1e-3f);
    EXPECT_NEAR(Scale(0).y, 4 + 0.2f, 1e-3f);
    RunUntil(0.2, DT);
    EXPECT_NEAR(Scale(0).x, 2 + 0.1f, 1e-3f);
    EXPECT_NEAR(Scale(0).y, 4 - 0.2f, 1e-3f);
    RunUntil(0.35, DT);
    EXPECT_TRUE(Near(Scale(0), {2, 4, 3}));
}

TEST_F(Unlock, APieceDestroyedWhileWaitingIsForgotten) {
    UnlockAnimProxy* proxy = Make({{1, 1, 1}, {1, 1, 1}});
    int shown = 0;
    proxy->UnlockStartAnim([&] { ++shown; });
    // The piece goes while its delay is still pending. Its turn must then neither touch it nor run
    // the action, so the count ends at 1, and the other piece still lands in its place.
    qs::GameObject::Destroy(pieces[0]);
    RunUntil(1.5, DT);
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(Near(Pos(1), {11, 0, 0}));
}
