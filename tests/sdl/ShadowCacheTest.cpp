// The shadow cache's split of the casters between the still map and the frame: whatever moves, comes,
// goes or changes its mesh, the still map as last drawn plus the casters drawn over it each frame are
// exactly the frame's casters, and the still map is drawn again only when it has to be.

#include "platform/render/ShadowCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

using qs::render::Mat4;
using qs::render::ShadowCache;

namespace {

struct Caster {
    int key;
    float x;
    uint64_t mesh;
    bool present;
};

// A placement as the cache and a depth map see it.
using Placed = std::tuple<int, float, uint64_t>;

Mat4 At(float x) {
    Mat4 m;
    m.At(0, 3) = x;
    return m;
}

// Drives a cache as the scene pass does and keeps what each map would hold.
class Driver {
public:
    explicit Driver(std::vector<Caster> start) : casters(std::move(start)) {}

    // One frame; returns whether the still map was drawn again.
    bool Frame(float fit = 0) {
        ++frame;
        keys.clear();
        cache.Begin(At(fit), frame);
        for (const Caster& c : casters)
            if (c.present) {
                cache.Add(&c, At(c.x), c.mesh);
                keys.push_back(&c);
            }
        const bool redraw = cache.Finish();
        if (redraw) {
            ++redraws;
            stillMap.clear();
            for (size_t i = 0; i < keys.size(); ++i)
                if (cache.UseOf(i) == ShadowCache::Use::Still) stillMap.push_back(Of(*keys[i]));
        }
        return redraw;
    }
    // What the frame's shadow map holds: the still map (when the cache keeps one) and the moving
    // casters drawn over it.
    std::vector<Placed> Drawn() const {
        std::vector<Placed> drawn;
        if (cache.HasStill()) drawn = stillMap;
        for (size_t i = 0; i < keys.size(); ++i)
            if (cache.UseOf(i) == ShadowCache::Use::Moving) drawn.push_back(Of(*keys[i]));
        std::sort(drawn.begin(), drawn.end());
        return drawn;
    }
    std::vector<Placed> Present() const {
        std::vector<Placed> present;
        for (const Caster& c : casters)
            if (c.present) present.push_back(Of(c));
        std::sort(present.begin(), present.end());
        return present;
    }
    void Settle() {
        for (uint64_t i = 0; i <= ShadowCache::SETTLE_FRAMES; ++i)
            Frame();
    }

    std::vector<Caster> casters;
    ShadowCache cache;
    int redraws = 0;

private:
    static Placed Of(const Caster& c) { return {c.key, c.x, c.mesh}; }

    std::vector<const Caster*> keys;
    std::vector<Placed> stillMap;
    uint64_t frame = 0;
};

std::vector<Caster> Row(int n) {
    std::vector<Caster> row;
    for (int i = 0; i < n; ++i)
        row.push_back({i, float(i), 1, true});
    return row;
}

TEST(ShadowCache, WhatStandsStillIsDrawnOnceAndNothingIsDrawnPerFrame) {
    Driver d(Row(8));
    for (int i = 0; i < 200; ++i) {
        d.Frame();
        ASSERT_EQ(d.Drawn(), d.Present()) << "frame " << i;
    }
    EXPECT_EQ(d.redraws, 1);
    EXPECT_EQ(d.cache.MovingCount(), 0u);
    EXPECT_TRUE(d.cache.HasStill());
}

TEST(ShadowCache, CasterThatKeepsMovingStaysOutOfTheStillMap) {
    Driver d(Row(8));
    for (int i = 0; i < 200; ++i) {
        d.casters[3].x += 0.25f;
        d.Frame();
        ASSERT_EQ(d.Drawn(), d.Present()) << "frame " << i;
    }
    EXPECT_EQ(d.redraws, 1);
    EXPECT_EQ(d.cache.MovingCount(), 1u);
}

// Each change to a caster of a settled still map: the frame's map is still the frame's casters, and
// whether the still map had to be drawn again.
TEST(ShadowCache, ChangesToTheStillCasters) {
    struct Case {
        const char* name;
        void (*change)(Driver&);
        float fit;
        bool redraw;
    };
    const Case cases[] = {
        {"one moves", [](Driver& d) { d.casters[2].x += 1; }, 0, true},
        {"one goes", [](Driver& d) { d.casters[5].present = false; }, 0, true},
        {"one changes its mesh", [](Driver& d) { d.casters[0].mesh = 2; }, 0, true},
        {"one comes", [](Driver& d) { d.casters.push_back({99, 3.5f, 1, true}); }, 0, false},
        {"the sun's fit moves", [](Driver&) {}, 1, false},
        {"nothing", [](Driver&) {}, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d(Row(8));
        d.casters.reserve(16);
        d.Settle();
        c.change(d);
        EXPECT_EQ(d.Frame(c.fit), c.redraw);
        EXPECT_EQ(d.Drawn(), d.Present());
    }
}

TEST(ShadowCache, PanningDrawsEveryCasterAndSettlesWhenTheFitStops) {
    Driver d(Row(8));
    d.Settle();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(d.Frame(float(i + 1)));
        EXPECT_FALSE(d.cache.HasStill());
        EXPECT_EQ(d.cache.MovingCount(), 8u);
        EXPECT_EQ(d.Drawn(), d.Present());
    }
    // The casters themselves kept their places: the map comes back with the first steady fit.
    EXPECT_TRUE(d.Frame(10));
    EXPECT_EQ(d.cache.MovingCount(), 0u);
    EXPECT_EQ(d.Drawn(), d.Present());
}

TEST(ShadowCache, CastersThatSettleBesideTheStillMapJoinItInABatch) {
    const int settledBeside = static_cast<int>(ShadowCache::REBUILD_SETTLED);
    Driver d(Row(8));
    d.casters.reserve(8 + settledBeside + 1);
    // One caster keeps moving, so a map of the rest would not be drawn again for that alone.
    for (uint64_t i = 0; i <= ShadowCache::SETTLE_FRAMES; ++i) {
        d.casters[0].x += 1;
        d.Frame();
    }
    for (int i = 0; i < settledBeside; ++i)
        d.casters.push_back({100 + i, float(i), 1, true});
    const int before = d.redraws;
    for (uint64_t i = 0; i <= ShadowCache::SETTLE_FRAMES; ++i) {
        d.casters[0].x += 1;
        d.Frame();
        ASSERT_EQ(d.Drawn(), d.Present());
    }
    EXPECT_EQ(d.redraws, before + 1);
    EXPECT_EQ(d.cache.MovingCount(), 1u);
}

// A port in miniature: casters move for a while and stop, some come and go, the camera pans now and
// then; every frame the maps together hold exactly what is there.
TEST(ShadowCache, RandomPlayKeepsTheMapExact) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0, 1);
    Driver d(Row(300));
    std::vector<int> movingFor(d.casters.size(), 0);
    float fit = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        for (size_t i = 0; i < d.casters.size(); ++i) {
            Caster& c = d.casters[i];
            if (movingFor[i] > 0) {
                c.x += 0.5f;
                --movingFor[i];
            } else if (unit(random) < 0.0002f) {
                movingFor[i] = 1 + int(unit(random) * 60);
            }
            if (unit(random) < 0.0001f) c.present = !c.present;
            if (unit(random) < 0.00005f) ++c.mesh;
        }
        if (unit(random) < 0.005f) fit += 1;
        d.Frame(fit);
        ASSERT_EQ(d.Drawn(), d.Present()) << "frame " << frame;
    }
    // Most frames draw only what moves.
    EXPECT_LT(d.redraws, 1000);
}

} // namespace
