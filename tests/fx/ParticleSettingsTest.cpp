/*
 * Checks how particle effect settings are read from JSON, first through ParseParticleSettings
 * alone and then through live effects and templates. The parser either fills a ParticleSettings
 * and returns true, or returns false with a message naming the field and leaves the settings
 * untouched. The first two tests pin both outcomes field by field without a scene. The later ones
 * use the FxTest fixture to show that the same values reach the particles, and that the same
 * refusals reach LoadFields and ParseTemplate.
 */
#include "FxTest.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace qs::fx_test {
namespace {

using Json = nlohmann::json;

TEST(ParticleSettings, ReadsEveryField) {
    // The "type" key sits among the fields and must be let through, although other names the
    // parser does not know are refused. The bursts are listed out of time order on purpose, 1.5
    // before 0.5, so that the checks below can tell sorting from plain copying.
    Json j = Json::parse(R"({
        "type": "ParticleEffect", "duration": 2, "loop": false, "playOnAwake": false,
        "emissionRate": 12.5, "bursts": [{"time": 1.5, "count": 4}, {"time": 0.5, "count": 9}],
        "maxParticles": 64, "startLifetime": [0.5, 1.5], "startSpeed": -2, "startSize": [0.1, 0.3],
        "shape": {"type": "box", "size": [1, 2, 3]}, "gravity": 0.25, "space": "world",
        "sizeOverLife": [{"t": 0, "size": 1}, {"t": 1, "size": 0.5}],
        "colorOverLife": [{"t": 0, "color": "#FF8000"}, {"t": 1, "color": "#000000", "alpha": 0.5}]
    })");
    ParticleSettings s;
    std::string error;
    ASSERT_TRUE(ParseParticleSettings(j, s, error)) << error;
    EXPECT_EQ(s.duration, 2.0f);
    EXPECT_FALSE(s.loop);
    EXPECT_FALSE(s.playOnAwake);
    EXPECT_EQ(s.emissionRate, 12.5f);
    ASSERT_EQ(s.bursts.size(), 2u);
    EXPECT_EQ(s.bursts[0].time, 0.5f); // kept in time order
    // The counts show that a burst moves as a whole when sorted: 9 was listed second with time 0.5
    // and must come first, still paired with that time.
    EXPECT_EQ(s.bursts[0].count, 9);
    EXPECT_EQ(s.bursts[1].count, 4);
    EXPECT_EQ(s.maxParticles, 64);
    EXPECT_EQ(s.startLifetime.min, 0.5f);
    EXPECT_EQ(s.startLifetime.max, 1.5f);
    // A single number stands for a range whose ends are equal, so -2 gives min and max of -2. A
    // speed may be negative, while a size or a lifetime may not.
    EXPECT_EQ(s.startSpeed.min, -2.0f);
    EXPECT_EQ(s.startSpeed.max, -2.0f);
    EXPECT_EQ(s.startSize.max, 0.3f);
    EXPECT_EQ(s.shape.type, EmitterShapeType::Box);
    EXPECT_EQ(s.shape.size, (Vec3{1, 2, 3}));
    EXPECT_EQ(s.gravity, 0.25f);
    EXPECT_EQ(s.space, SimulationSpace::World);
    EXPECT_EQ(s.sizeOverLife.KeyCount(), 2);
    EXPECT_EQ(s.sizeOverLife.Evaluate(1), 0.5f);
    EXPECT_EQ(ToHex(s.colorOverLife.Evaluate(0)), "#FF8000");
    EXPECT_EQ(s.colorOverLife.Evaluate(1).a, 0.5f);
    // The first colour key gives no alpha, which then reads as fully opaque; the second key's 0.5
    // shows that a given alpha is kept.
    EXPECT_EQ(s.colorOverLife.Evaluate(0).a, 1.0f);
}

TEST(ParticleSettings, RejectsMalformedFieldsWithAClearMessage) {
    // One refused input: the JSON to read, and the whole message expected for it. The text is
    // compared exactly, so rewording a message in the parser means changing it here too.
    struct Case {
        const char* fields;
        const char* error;
    };
    // Each entry breaks a single rule, often right at its limit. A burst at time 1 in an effect of
    // duration 1 is refused because the end is exclusive, while time 0 passes. The burst at time 5
    // gives no duration, so it is measured against the default one. Errors inside lists carry the
    // index counted from 0, as in "bursts[1].time" for the second burst.
    const Case cases[] = {
        {R"({"duration": 0})", R"("duration" must be a number of seconds, more than 0)"},
        {R"({"duration": "5"})", R"("duration" must be a number of seconds, more than 0)"},
        {R"({"loop": 1})", R"("loop" must be true or false)"},
        {R"({"playOnAwake": "yes"})", R"("playOnAwake" must be true or false)"},
        {R"({"emissionRate": -1})", R"("emissionRate" must be a number of particles per second, 0 or more)"},
        {R"({"maxParticles": 0})", R"("maxParticles" must be a whole number from 1 to 100000)"},
        {R"({"maxParticles": 10.5})", R"("maxParticles" must be a whole number from 1 to 100000)"},
        {R"({"startLifetime": 0})",
         R"("startLifetime" must be a number of seconds more than 0, or a range [min, max] of them with min <= max)"},
        {R"({"startSpeed": [3, 1]})",
         R"("startSpeed" must be a number, or a range [min, max] of them with min <= max)"},
        {R"({"startSize": [1, 2, 3]})",
         R"("startSize" must be a number 0 or more, or a range [min, max] of them with min <= max)"},
        {R"({"bursts": {"time": 0, "count": 1}})",
         R"("bursts" must be an array of {"time", "count"} objects)"},
        {R"({"bursts": [{"time": 5, "count": 1}]})",
         R"("bursts[0].time" must be a number of seconds from 0 to less than the duration)"},
        {R"({"duration": 1, "bursts": [{"time": 0, "count": 1}, {"time": 1, "count": 1}]})",
         R"("bursts[1].time" must be a number of seconds from 0 to less than the duration)"},
        {R"({"bursts": [{"time": 0, "count": 0}]})",
         R"("bursts[0].count" must be a whole number from 1 to 100000)"},
        {R"({"bursts": [{"time": 0, "count": 1, "cycles": 2}]})", R"(unknown field "bursts[0].cycles")"},
        {R"({"shape": "cone"})", R"("shape" must be an object with a "type")"},
        {R"({"shape": {"type": "disc"}})", R"("shape.type" must be "point", "sphere", "cone" or "box")"},
        {R"({"shape": {"type": "box", "radius": 1}})", R"(a box shape has no field "shape.radius")"},
        {R"({"shape": {"type": "sphere", "radius": -1}})", R"("shape.radius" must be a number, 0 or more)"},
        {R"({"shape": {"type": "cone", "angle": 120}})",
         R"("shape.angle" must be a number of degrees from 0 to 90)"},
        {R"({"shape": {"type": "box", "size": [1, 2]}})",
         R"("shape.size" must be an array of three numbers, 0 or more)"},
        {R"({"gravity": null})", R"("gravity" must be a number)"},
        {R"({"space": "screen"})", R"("space" must be "local" or "world")"},
        {R"({"sizeOverLife": []})", R"("sizeOverLife" must be an array of 1 to 8 keys {"t", "size"})"},
        {R"({"sizeOverLife": [{"t": 0.5, "size": 1}, {"t": 0.2, "size": 2}]})",
         R"("sizeOverLife[1].t" must be a number from 0 to 1, not below the key before)"},
        {R"({"sizeOverLife": [{"t": 0, "value": 1}]})", R"(unknown field "sizeOverLife[0].value")"},
        {R"({"sizeOverLife": [{"t": 0}]})", R"("sizeOverLife[0].size" must be a number, 0 or more)"},
        {R"({"colorOverLife": [{"t": 0, "color": "orange"}]})",
         R"("colorOverLife[0].color" must be a colour "#RRGGBB")"},
        {R"({"colorOverLife": [{"t": 0, "color": "#FFFFFF", "alpha": 2}]})",
         R"("colorOverLife[0].alpha" must be a number from 0 to 1)"},
        {R"({"colorOverLife": [1]})", R"("colorOverLife[0]" must be a key {"t", "color", "alpha"})"},
        {R"({"emisionRate": 10})", R"(unknown field "emisionRate")"},
        {R"({"startColor": "red"})", R"("startColor" must be a colour "#RRGGBB" or a list of 1 to 8 colours)"},
        {R"({"startColor": []})", R"("startColor" must be a colour "#RRGGBB" or a list of 1 to 8 colours)"},
        {R"({"startColor": ["#FF0000", 3]})",
         R"("startColor" must be a colour "#RRGGBB" or a list of 1 to 8 colours)"},
    };
    for (const Case& c : cases) {
        ParticleSettings s;
        // A marker for the check that a failed read writes nothing. None of the inputs holds 7, so
        // a value copied from the JSON or reset to another number before the error was found would
        // show up.
        s.maxParticles = 7;
        std::string error;
        EXPECT_FALSE(ParseParticleSettings(Json::parse(c.fields), s, error)) << c.fields;
        EXPECT_EQ(error, c.error) << c.fields;
        EXPECT_EQ(s.maxParticles, 7) << "a failed read changed the settings: " << c.fields;
    }
}

// Adds nothing to FxTest; it only gives these tests a suite name of their own, since TEST_F takes
// the suite's name from the fixture class.
class ParticleContent : public FxTest {};

TEST_F(ParticleContent, EachParticleTakesOneOfTheStartColoursTintingItsColourOverLife) {
    // These can be compared with == because the channels of #FF0000 and #0000FF become exactly 0
    // or 1, with no rounding between.
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // With no steady emission, the one burst at time 0 is the sole source of particles, and a
    // lifetime of 5 seconds keeps them alive while they are counted. The total is therefore
    // exactly 60. The single grey key holds the colour over life constant, so a particle's age
    // does not affect the result.
    ParticleEffect* fx = Make({{"emissionRate", 0},
                               {"bursts", Json::array({{{"time", 0}, {"count", 60}}})},
                               {"startLifetime", 5},
                               {"startColor", Json::array({"#FF0000", "#0000FF"})},
                               {"colorOverLife", Json::array({{{"t", 0}, {"color", "#808080"}}})}});
    fx->Play();
    Frames(2);
    int reds = 0, blues = 0;
    for (const Particle& p : fx->Particles()) {
        // The comparisons count as 1 or 0, so a red particle expects 0.5 in red and 0 in blue. The
        // grey 0x80 is 128/255, about 0.502, which is why the checks allow 0.01.
        const Color half{0.5f * (p.startColor == red), 0, 0.5f * (p.startColor == blue), 1};
        EXPECT_NEAR(p.color.r, half.r, 0.01f);
        EXPECT_NEAR(p.color.b, half.b, 0.01f);
        reds += p.startColor == red;
        blues += p.startColor == blue;
    }
    // A particle with any other start colour would be added to neither count, so a total of 60
    // also proves that no mixed or default colour was drawn.
    EXPECT_EQ(reds + blues, 60);
    // An even draw gives about 30 of each with a standard deviation near 4, so a count of 10 or
    // less would be some five deviations away. The limit can stay this loose and still catch a
    // draw that keeps to one colour.
    EXPECT_GT(reds, 10) << "both colours are drawn";
    EXPECT_GT(blues, 10);
}

TEST_F(ParticleContent, AFailedLoadKeepsTheEffectAsItWas) {
    ParticleEffect* fx = Make({{"maxParticles", 12}, {"emissionRate", 3}});
    std::string error;
    // The 50 is valid by itself and only "space" is wrong, so this catches a load that applies
    // fields one at a time. The emission rate is not in the new fields at all; its staying at 3
    // shows that the effect is not reset to defaults before the read either.
    EXPECT_FALSE(fx->LoadFields({{"maxParticles", 50}, {"space", "screen"}}, error));
    EXPECT_EQ(fx->settings().maxParticles, 12);
    EXPECT_EQ(fx->settings().emissionRate, 3.0f);
}

TEST_F(ParticleContent, ATemplateWithAMalformedEffectIsRejectedNamingTheField) {
    Json node = {{"name", "Smoke"},
                 {"components", Json::array({{{"type", "ParticleEffect"}, {"maxParticles", -4}}})}};
    TemplateLoad load = ParseTemplate(node, "Prefab/Smoke");
    EXPECT_EQ(load.status, TemplateStatus::Malformed);
    // The parser's own message arrives unchanged behind the node and the component type, so an
    // error in a large template can be traced to its place.
    EXPECT_EQ(load.error, R"(Smoke: ParticleEffect: "maxParticles" must be a whole number from 1 to 100000)");
}

} // namespace
} // namespace qs::fx_test
