/*
 * Checks where particles go and how they look by comparing them with formulas for position,
 * velocity, size and colour, evaluated at each particle's own age. A particle has a world position
 * and a simPosition in the space it is simulated in, which for local effects is the object's own.
 * Most tests place and turn the object before the first frame, so that the particle is born with
 * that transform. The last test integrates the path itself, step by step, and compares the end
 * points.
 */
#include "FxTest.h"
#include "engine/scene/GameObject.h"

#include <cmath>
#include <functional>

namespace qs::fx_test {
namespace {

class ParticleMotion : public FxTest {};

TEST_F(ParticleMotion, LocalParticlesFollowTheObjectAndWorldParticlesStayBehind) {
    for (const char* space : {"local", "world"}) {
        SCOPED_TRACE(space);
        Scene::ResetCurrent();
        Time::Reset();
        nlohmann::json fields = BurstOnly(1);
        fields["space"] = space;
        ParticleEffect* fx = Make(fields);
        fx->transform().SetPosition({1, 2, 3});
        Frames(1);
        ASSERT_EQ(fx->ParticleCount(), 1);
        EXPECT_TRUE(NearlyEqual(fx->Particles()[0].position, {1, 2, 3}));
        // The local particle sits at the object's origin, so the turn does not shift it and it
        // lands at 6, 2, 3. The world particle stays at 1, 2, 3.
        fx->transform().SetPosition({6, 2, 3});
        fx->transform().SetEulerAngles({0, 90, 0});
        Frames(1);
        Vec3 expected = std::string(space) == "local" ? Vec3{6, 2, 3} : Vec3{1, 2, 3};
        EXPECT_TRUE(NearlyEqual(fx->Particles()[0].position, expected));
    }
}

TEST_F(ParticleMotion, EmitsAlongTheObjectsUpInEitherSpace) {
    const Vec3 eulers[] = {{0, 0, 0}, {0, 0, 90}, {90, 0, 0}, {30, 45, 10}};
    for (const char* space : {"local", "world"}) {
        for (Vec3 euler : eulers) {
            SCOPED_TRACE(std::string(space) + " " + std::to_string(euler.x) + "," + std::to_string(euler.y) +
                         "," + std::to_string(euler.z));
            Scene::ResetCurrent();
            Time::Reset();
            nlohmann::json fields = BurstOnly(1);
            fields["space"] = space;
            fields["startSpeed"] = 2;
            ParticleEffect* fx = Make(fields);
            fx->transform().SetPosition({0, 5, 0});
            fx->transform().SetEulerAngles(euler);
            Frames(30);
            const Particle& p = fx->Particles()[0];
            Vec3 up = FromEuler(euler) * Vec3::Up();
            // With speed 2 and no gravity set, the distance travelled is 2 times the age along the
            // object's turned up axis.
            EXPECT_TRUE(NearlyEqual(p.position, Vec3{0, 5, 0} + up * (2 * p.age), 1e-4f));
        }
    }
}

TEST_F(ParticleMotion, GravityPullsWorldDownByItsMultiplierWhateverTheRotation) {
    struct Case {
        float gravity;
        const char* space;
        Vec3 euler;
    };
    // The rotated local cases matter most: gravity must be turned into the object's axes for the
    // fall to stay straight down in the world. A negative multiplier makes the particle rise.
    const Case cases[] = {
        {0, "local", {}},
        {1, "world", {}},
        {2.5f, "local", {}},
        {1, "local", {0, 0, 90}},
        {1, "local", {90, 0, 0}},
        {1, "world", {0, 0, 90}},
        {-0.5f, "local", {20, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.space) + " gravity " + std::to_string(c.gravity));
        Scene::ResetCurrent();
        Time::Reset();
        nlohmann::json fields = BurstOnly(1);
        fields["space"] = c.space;
        fields["gravity"] = c.gravity;
        ParticleEffect* fx = Make(fields);
        fx->transform().SetPosition({0, 10, 0});
        fx->transform().SetEulerAngles(c.euler);
        Frames(60);
        const Particle& p = fx->Particles()[0];
        // After about 1 s with a multiplier of 1 the drop is 4.905, so y goes from 10 to 5.095.
        // Using the particle's own age avoids assuming the exact clock.
        float drop = 0.5f * 9.81f * c.gravity * p.age * p.age;
        EXPECT_TRUE(NearlyEqual(p.position, {0, 10 - drop, 0}, 1e-3f))
            << p.position.x << "," << p.position.y << "," << p.position.z << " want y " << 10 - drop;
    }
}

TEST_F(ParticleMotion, ShapesPlaceAndAimTheirParticles) {
    struct Case {
        const char* name;
        nlohmann::json shape;
        // Receives the birth position and unit direction worked back from each particle, both in
        // simulation space.
        std::function<void(Vec3 start, Vec3 dir)> check;
        // The shape is filled, not hit at one spot: the widest tilt from +y and the spread along z.
        float widestTilt;
        float zSpread;
    };
    constexpr float EPS = 1e-4f;
    const Case cases[] = {
        {"point",
         {{"type", "point"}},
         [&](Vec3 start, Vec3 dir) {
             EXPECT_TRUE(NearlyEqual(start, {}, EPS));
             EXPECT_TRUE(NearlyEqual(dir, Vec3::Up(), EPS));
         },
         0,
         0},
        {"sphere",
         {{"type", "sphere"}, {"radius", 2}},
         [&](Vec3 start, Vec3 dir) {
             EXPECT_LE(Length(start), 2 + EPS);
             // The direction points straight out from the centre, so scaling it by the distance
             // gives the start position back.
             EXPECT_TRUE(NearlyEqual(dir * Length(start), start, 1e-3f));
         },
         150,
         3},
        {"cone",
         {{"type", "cone"}, {"radius", 1}, {"angle", 30}},
         [&](Vec3 start, Vec3 dir) {
             EXPECT_NEAR(start.y, 0, EPS);
             EXPECT_LE(Length(Vec3{start.x, 0, start.z}), 1 + EPS);
             // The angle is measured from the axis to the side, so no direction may tilt more than
             // 30 degrees from +y.
             EXPECT_GE(dir.y, std::cos(30 * DEG2RAD) - EPS);
         },
         25,
         1.5f},
        {"box",
         {{"type", "box"}, {"size", {2, 4, 6}}},
         [&](Vec3 start, Vec3 dir) {
             // The size gives full edges, so 2, 4 and 6 allow 1, 2 and 3 on either side of the
             // centre.
             EXPECT_LE(std::fabs(start.x), 1 + EPS);
             EXPECT_LE(std::fabs(start.y), 2 + EPS);
             EXPECT_LE(std::fabs(start.z), 3 + EPS);
             EXPECT_TRUE(NearlyEqual(dir, Vec3::Up(), EPS));
         },
         0,
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene::ResetCurrent();
        Time::Reset();
        nlohmann::json fields = BurstOnly(200);
        fields["maxParticles"] = 200;
        fields["startSpeed"] = 3;
        fields["shape"] = c.shape;
        ParticleEffect* fx = Make(fields);
        Frames(1);
        ASSERT_EQ(fx->ParticleCount(), 200);
        // Starts inside out, so the first particle sets both bounds.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi = -lo;
        float widestTilt = 0;
        for (const Particle& p : fx->Particles()) {
            EXPECT_NEAR(Length(p.velocity), 3, EPS);
            Vec3 dir = p.velocity / 3;
            // Undoes the motion since birth. A straight line back is exact because these effects
            // have no gravity set.
            Vec3 start = p.simPosition - p.velocity * p.age;
            c.check(start, dir);
            lo = {std::fmin(lo.x, start.x), std::fmin(lo.y, start.y), std::fmin(lo.z, start.z)};
            hi = {std::fmax(hi.x, start.x), std::fmax(hi.y, start.y), std::fmax(hi.z, start.z)};
            // Rounding can push dir.y slightly beyond 1, where acos would give NaN.
            widestTilt = std::fmax(widestTilt, std::acos(Clamp(dir.y, -1, 1)) * RAD2DEG);
        }
        // The thresholds lie a little below the full range, as 200 random particles need not reach
        // the edge: 25 of 30 degrees for the cone, 5 of 6 units for the box.
        EXPECT_GE(widestTilt, c.widestTilt);
        EXPECT_GE(hi.z - lo.z, c.zSpread);
    }
}

TEST_F(ParticleMotion, SizeAndColourFollowTheirCurvesOverLife) {
    nlohmann::json fields = BurstOnly(1);
    // A lifetime of 1 s makes age equal to the fraction of life the curves are keyed on.
    fields["startLifetime"] = 1;
    fields["startSize"] = 3;
    fields["sizeOverLife"] = {{{"t", 0}, {"size", 1}}, {{"t", 0.25}, {"size", 3}}, {{"t", 1}, {"size", 0}}};
    fields["colorOverLife"] = {{{"t", 0.2}, {"color", "#FF0000"}},
                               {{"t", 0.8}, {"color", "#0000FF"}, {"alpha", 0}}};
    ParticleEffect* fx = Make(fields);
    for (double at : {0.1, 0.5, 0.9}) {
        RunUntil(at);
        const Particle& p = fx->Particles()[0];
        float a = p.age;
        // From 1 to 3 over 0.25 is a slope of 8, and from 3 to 0 over 0.75 a slope of -4. At age
        // 0.5 the curve gives 2, so the size is 3 * 2 = 6.
        float curve = a < 0.25f ? 1 + 8 * a : 4 * (1 - a);
        EXPECT_NEAR(p.size, 3 * curve, 1e-4) << "age " << a;
        // Held before the first key and after the last, linear between.
        float blue = Clamp01((a - 0.2f) / 0.6f);
        // At ages 0.1, 0.5 and 0.9 blue is 0, 0.5 and 1, and red is the rest. The first key gives
        // no alpha and counts as opaque, so alpha fades along with red.
        EXPECT_NEAR(p.color.r, 1 - blue, 1e-4) << "age " << a;
        EXPECT_NEAR(p.color.g, 0, 1e-6);
        EXPECT_NEAR(p.color.b, blue, 1e-4) << "age " << a;
        EXPECT_NEAR(p.color.a, 1 - blue, 1e-4) << "age " << a;
    }
}

} // namespace
} // namespace qs::fx_test

namespace qs::fx_test {
namespace {

TEST_F(ParticleMotion, MotionWorkedOutWhenReadFollowsTheStepByStepPath) {
    // The path each step would integrate (the step's gravity over the step, exactly), against what the
    // effect gives when read: after every step, or only at the end. A turning local effect sees a
    // turned gravity every step.
    struct Case {
        const char* space;
        float turnPerFrame;
        bool readEveryFrame;
        // Seconds added to the frame time after each frame, so that the steps are not all of one
        // length.
        float dtGrowth;
    };
    const Case cases[] = {
        {"world", 0, false, 0}, {"world", 0, true, 0}, {"world", 0, false, 0.0005f}, {"local", 0, false, 0},
        {"local", 7, false, 0}, {"local", 7, true, 0}, {"local", 3, false, 0.0005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.space) + " turning " + std::to_string(c.turnPerFrame) +
                     (c.readEveryFrame ? " read every frame" : " read at the end") + " frames longer by " +
                     std::to_string(c.dtGrowth));
        Scene::ResetCurrent();
        Time::Reset();
        nlohmann::json fields = BurstOnly(1);
        fields["space"] = c.space;
        fields["gravity"] = 1;
        fields["startSpeed"] = 6;
        ParticleEffect* fx = Make(fields);
        Transform& t = fx->transform();
        t.SetPosition({1, 2, 3});
        const bool local = std::string(c.space) == "local";
        auto gravityAt = [&] {
            Vec3 g{0, -9.81f, 0};
            // A local particle is simulated in the object's axes, so world down has to be turned
            // back by the object's rotation.
            return local ? Inverse(t.rotation()) * g : g;
        };
        Vec3 x{}, v{};
        float dt = DT;
        for (int frame = 0; frame < 120; ++frame) {
            // Turned before the frame runs, so the effect's step and the path worked out here see
            // the same gravity.
            t.SetEulerAngles({0, 0, c.turnPerFrame * static_cast<float>(frame)});
            const Vec3 g = gravityAt();
            if (frame == 0) {
                // Born at the start of the first frame, along the object's up.
                const Vec3 up = local ? Vec3::Up() : t.up();
                v = up * 6.0f;
                x = (local ? Vec3{} : t.position()) + v * dt + g * (0.5f * dt * dt);
                v += g * dt;
            } else {
                // Position uses the velocity from before the step. Updating v first would add an
                // extra g * dt * dt each frame.
                x += v * dt + g * (0.5f * dt * dt);
                v += g * dt;
            }
            Frames(1, dt);
            ASSERT_EQ(fx->ParticleCount(), 1) << "frame " << frame;
            // Reading partway makes the effect work out its motion now, which must not change
            // where the particle ends up.
            if (c.readEveryFrame) (void)fx->Particles();
            // Changed only after the frame has run, so both paths used the same length for this
            // step.
            dt += c.dtGrowth;
        }
        const Particle& p = fx->Particles()[0];
        // Float noise of two summation orders over two seconds of a fall of some 20 units.
        EXPECT_TRUE(NearlyEqual(p.simPosition, x, 2e-4f))
            << p.simPosition.x << "," << p.simPosition.y << "," << p.simPosition.z << " want " << x.x << ","
            << x.y << "," << x.z;
        EXPECT_TRUE(NearlyEqual(p.velocity, v, 1e-4f));
    }
}

} // namespace
} // namespace qs::fx_test
