/*
 * Runs animation players against real JSON content: clips and controllers are written into a
 * temporary folder, Content's root is pointed at it, and Spawn builds a player from template
 * fields just as a scene object would get one. The tests then follow those fields through loading,
 * overriding, resolving and stepping. The content root and the controller resolver are shared
 * state, so whatever a test replaces is put back.
 */
#include "AnimTestKit.h"
#include "engine/content/Content.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/loop/PlayerLoop.h"
#include "support/TempDir.h"

#include <fstream>

using namespace qs;
using namespace animtest;
using nlohmann::json;
using Events = std::vector<std::string>;

namespace {

// Content in a folder of its own: a controller, its clip, and a replacement clip.
class AnimContent : public AnimFixture {
protected:
    void SetUp() override {
        AnimFixture::SetUp();
        RegisterAnimationComponents();
        // The content root outlives the fixture, so the old value has to be saved before it is
        // replaced; TearDown puts it back for later tests.
        oldRoot = Content::Root();
        Content::SetRoot(dir.Path());
        Write("AnimationClip/crane_01_Get.json",
              R"({"name": "crane_01_Get", "length": 1, "loop": true,
                "events": [{"time": 0.5, "function": "Got"}]})");
        Write("AnimationClip/crane_05_Get.json", R"({"name": "crane_05_Get", "length": 2, "loop": true})");
        // The length is text on purpose: the file exists but cannot be parsed, which gives a
        // failure distinct from a missing one.
        Write("AnimationClip/Broken.json", R"({"name": "Broken", "length": "long"})");
        Write("AnimationController/Crane.json",
              R"({"name": "Crane", "states": [{"name": "Get", "clip": "crane_01_Get"}]})");
    }
    void TearDown() override {
        Content::SetRoot(oldRoot);
        AnimFixture::TearDown();
    }

    void Write(const std::string& path, const std::string& text) {
        auto file = dir.Path() / path;
        // An ofstream does not create folders; without this the write would fail silently and the
        // content would look missing.
        std::filesystem::create_directories(file.parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file can be read straight away.
        std::ofstream(file) << text;
    }

    // Wraps the fields as the only component of a template named after the object, parses it and
    // instantiates it without a parent. The name matters to the tests, since the player's log
    // lines start with it.
    static AnimationPlayer* Spawn(const json& playerFields, const std::string& name = "Crane") {
        json fields = playerFields;
        fields["type"] = "AnimationPlayer";
        TemplateLoad load =
            ParseTemplate(json{{"name", name}, {"components", json::array({fields})}}, "Test");
        // ASSERT macros need a function returning void, so a refused template is reported here and
        // the callers check the returned pointer.
        EXPECT_EQ(load.status, TemplateStatus::Ok) << load.error;
        GameObject* go = Instantiate(load.value, nullptr);
        return go ? go->GetComponent<AnimationPlayer>() : nullptr;
    }

    testsupport::TempDir dir;
    std::filesystem::path oldRoot;
};

// GameResolver hands this out whatever name it is asked for.
std::shared_ptr<Controller> g_gameController;
std::shared_ptr<Controller> GameResolver(std::string_view) {
    return g_gameController;
}

} // namespace

TEST_F(AnimContent, APlayerLoadsItsControllerAndOverridesFromContentAndSharesThem) {
    AnimationPlayer* a =
        Spawn({{"controller", "Crane"}, {"override", {{"crane_01_Get", "crane_05_Get"}}}, {"speed", 2}});
    AnimationPlayer* b = Spawn({{"controller", "Crane"}}, "Other");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->controller(), nullptr);
    // The same pointer, not just equal content: naming a controller twice loads it once, even when
    // one player has an override.
    EXPECT_EQ(a->controller(), b->controller());
    EXPECT_FLOAT_EQ(a->speed, 2.0f);
    EXPECT_FLOAT_EQ(b->speed, 1.0f);
    ASSERT_NE(a->overrideController(), nullptr);
    EXPECT_EQ(a->currentClip()->name, "crane_05_Get");
    EXPECT_EQ(b->currentClip()->name, "crane_01_Get");
    // The override belongs to player a alone. Its base controller still holds the original clip,
    // and b plays that very object.
    EXPECT_EQ(b->currentClip(), a->overrideController()->base().states[0].clip.get());
}

TEST_F(AnimContent, MissingOrMalformedContentIsLoggedAndThePlayerStaysIdle) {
    LogCapture log;
    AnimationPlayer* p = Spawn({{"controller", "Nope"}});
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->controller(), nullptr);
    // One failure gives two lines: the first names the content that is missing, the second names
    // the object that wanted it.
    EXPECT_EQ(log.Count(LogLevel::Error, "animation controller AnimationController/Nope is missing"), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, "Crane: animation controller 'Nope' could not be loaded"), 1);
    // A player without a controller must accept a step and do nothing.
    p->Step(1.0f);
    EXPECT_EQ(p->currentStateName(), "");

    log.Clear();
    AnimationPlayer* q = Spawn({{"controller", "Crane"}, {"override", {{"crane_01_Get", "Broken"}}}});
    EXPECT_EQ(log.Count(LogLevel::Error,
                        "animation clip AnimationClip/Broken is malformed: \"length\" must be a number"),
              1);
    EXPECT_EQ(
        log.Count(LogLevel::Error, "Crane: clip 'Broken' to play for 'crane_01_Get' could not be loaded"), 1);
    // An override that fails to load is dropped, and the state goes on with the clip it had.
    EXPECT_EQ(q->currentClip()->name, "crane_01_Get");
}

TEST_F(AnimContent, MalformedPlayerFieldsAreRefused) {
    struct Case {
        json fields;
        const char* error;
    };
    const Case cases[] = {
        {{{"controller", 3}}, R"("controller" must be a string)"},
        {{{"speed", "fast"}}, R"("speed" must be a number)"},
        {{{"override", json::array()}}, R"("override" must be an object of clip names)"},
        {{{"override", {{"crane_01_Get", 5}}}}, R"("override": "crane_01_Get" must name a clip)"},
    };
    for (const Case& c : cases) {
        AnimationPlayer p;
        std::string error;
        // LoadFields is called on a bare player, with no object or template around it, so the
        // message checked is the player's own.
        EXPECT_FALSE(p.LoadFields(c.fields, error)) << c.fields.dump();
        EXPECT_EQ(error, c.error) << c.fields.dump();
    }
}

TEST_F(AnimContent, TheGameMayResolveControllersItself) {
    AddClip(json{{"name", "Game"}, {"length", 1}});
    g_gameController = OneState("Game");
    auto saved = AnimationPlayer::ResolveController;
    AnimationPlayer::ResolveController = &GameResolver;
    AnimationPlayer* p = Spawn({{"controller", "Anything"}});
    // The resolver is needed only while Spawn runs. Restoring it before the check keeps it from
    // leaking into later tests.
    AnimationPlayer::ResolveController = saved;
    // No file named Anything exists in the folder, so this controller can only have come from the
    // resolver.
    EXPECT_EQ(p->controller(), g_gameController.get());
    g_gameController.reset();
}

TEST_F(AnimContent, ThePlayerLoopAdvancesActivePlayersByTheFrameTime) {
    AnimationPlayer* p = Spawn({{"controller", "Crane"}});
    auto* recorder = p->gameObject().AddComponent<Recorder>();
    // At double time scale a frame of 0.125 s moves the clip 0.25 s, so the event at 0.5 fires on
    // the second frame and not on the first.
    Time::timeScale = 2;
    PlayerLoop::Frame(0.125f);
    EXPECT_EQ(recorder->Take(), Events{});
    PlayerLoop::Frame(0.125f);
    EXPECT_EQ(recorder->Take(), Events{"Got@0.5"});
    p->SetEnabled(false);
    PlayerLoop::Frame(0.25f);
    // Still 0.5, where the second frame left it: a disabled player gets no time.
    EXPECT_FLOAT_EQ(p->normalizedTime(), 0.5f);
    p->SetEnabled(true);
    p->gameObject().SetActive(false);
    PlayerLoop::Frame(0.25f);
    EXPECT_FLOAT_EQ(p->normalizedTime(), 0.0f) << "an inactive player stands at the start of its state";
    p->gameObject().SetActive(true);
    PlayerLoop::Frame(0.25f);
    // 0.25 s at double scale is 0.5 of the one-second clip, counted from 0; had the old position
    // been kept, this would read 1.
    EXPECT_FLOAT_EQ(p->normalizedTime(), 0.5f);
}
