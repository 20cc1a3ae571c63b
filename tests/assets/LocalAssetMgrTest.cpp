/*
 * Checks how the loaders turn a short name into a resource path, what they return and log when the
 * resource is missing or malformed, and how the cache above them remembers results. The tests
 * write resources into a temporary content root, call the shared instances and count the log lines
 * caught from that point on. A missing resource gives null or an empty optional and one error with
 * its path. The cache keeps failures as well as successes, so writing or removing a resource later
 * doesn't change its answer.
 */
#include "assets/LocalAssetMgr.h"

#include "assets/AssetMgr.h"
#include "content/TempContentRoot.h"
#include "engine/core/Log.h"
#include "scene/FoundationTest.h"

#include <functional>

class LocalAssets : public FoundationTest {
protected:
    static LocalAssetMgr& mgr() { return LocalAssetMgr::Instance(); }
    TempContentRoot content;
};

TEST_F(LocalAssets, EachLoaderLogsItsOwnErrorWithTheFullPathWhenTheResourceIsMissing) {
    struct Case {
        // Some loaders return pointers and others optionals; a bool lets one table hold them all.
        std::function<bool()> loadsNothing;
        const char* error;
    };
    // The prefixes in the expected paths, such as Prefab/ or ui/Win_, come from the loader and not
    // from the caller. Two loaders share the Load_UIPrefab message, so only the path tells them
    // apart.
    const Case cases[] = {
        {[] { return mgr().Load_Template("Crane/Crane_9") == nullptr; },
         "Failed Load_UIPrefab from Prefab/Crane/Crane_9"},
        {[] { return mgr().Load_UITemplate("Coin") == nullptr; }, "Failed Load_UIPrefab from ui/Prefab/Coin"},
        {[] { return mgr().Load_UI("X") == nullptr; }, "Failed UIPrb_Local from ui/Win_X"},
        {[] { return mgr().Load_UISprite("P", "N") == nullptr; },
         "Load_UISprite: sprite = Atlas/P/N, failed!"},
        {[] { return !mgr().Load_Music("click").has_value(); }, "Failed Load_Music from Sound/click"},
        {[] { return mgr().Load_Sprite("Atlas/UI", "coin_02") == nullptr; },
         "Failed Load_Asset from Atlas/UI/coin_02"},
        {[] { return mgr().Load_Material("Materials", "Sea") == nullptr; },
         "Failed Load_Asset from Materials/Sea"},
        {[] { return !mgr().Load_AssetJson("AnimationClip", "crane_01_Get").has_value(); },
         "Failed Load_Asset from AnimationClip/crane_01_Get"},
    };
    for (const Case& c : cases) {
        qs::LogCapture cap;
        EXPECT_TRUE(c.loadsNothing()) << c.error;
        EXPECT_EQ(cap.Count(qs::LogLevel::Error, c.error), 1) << c.error;
        // Counting all errors as well shows that no lower layer adds a second line for a missing
        // resource.
        EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 1) << c.error;
    }
}

TEST_F(LocalAssets, LoadersFindTheirResourcesUnderTheirFolders) {
    content.Write("Prefab/Crane/Crane_1.json", R"({"name": "Crane_1"})");
    content.Write("ui/Prefab/Coin.json", R"({"name": "Coin"})");
    content.Write("ui/Win_MainWindow.json", R"({"name": "MainWindow"})");
    qs::LogCapture cap;
    ASSERT_NE(mgr().Load_Template("Crane/Crane_1"), nullptr);
    EXPECT_EQ(mgr().Load_Template("Crane/Crane_1")->root.name, "Crane_1");
    EXPECT_EQ(mgr().Load_UITemplate("Coin")->root.name, "Coin");
    EXPECT_EQ(mgr().Load_UI("MainWindow")->root.name, "MainWindow");
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(LocalAssets, AMalformedTemplateLogsWhatIsWrongAndTheLoaderError) {
    content.Write("Prefab/Broken.json", R"({"name": "Broken", "layer": "top"})");
    qs::LogCapture cap;
    EXPECT_EQ(mgr().Load_Template("Broken"), nullptr);
    // A malformed resource gives two errors: this one names the object and the field, the next is
    // the loader's usual one.
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "content Prefab/Broken: Broken: \"layer\" must be an integer"),
              1);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_UIPrefab from Prefab/Broken"), 1);
}

TEST_F(LocalAssets, LoadRefDataHandsTheTextOrNothingToTheCallback) {
    content.Write("refdata/units", "desc\nUnitsID\tPart\n0\tK\n");
    int calls = 0;
    std::string text;
    // The callback has run by the time the call returns, since its results are checked right
    // after. The text is copied, so nothing here depends on how long the pointer stays valid.
    mgr().Load_RefData("units", [&](const std::string* t) {
        ++calls;
        text = t ? *t : "<nothing>";
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(text, "desc\nUnitsID\tPart\n0\tK\n");

    qs::LogCapture cap;
    mgr().Load_RefData("x", [&](const std::string* t) {
        ++calls;
        text = t ? *t : "<nothing>";
    });
    // A failed load still calls back, once, with null.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(text, "<nothing>");
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_RefData from refdata/x"), 1);
}

TEST_F(LocalAssets, AssetMgrLoadsEachNameOnceAndRemembersAFailure) {
    content.Write("Materials/Red.json", R"({"color": "#FF0000"})");
    AssetMgr& assets = AssetMgr::Instance();
    auto red = assets.GetMaterial("Materials", "Red");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->color, (qs::Color{1, 0, 0, 1}));
    // With the resource gone, the same pointer can only come from the cache.
    content.Remove("Materials/Red.json");
    EXPECT_EQ(assets.GetMaterial("Materials", "Red"), red);

    qs::LogCapture cap;
    EXPECT_EQ(assets.GetSprite("Atlas/UI", "coin_02"), nullptr);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_Asset from Atlas/UI/coin_02"), 1);
    // A colour that can't be read is remembered as a failure just like a missing resource.
    content.Write("Materials/Blue.json", R"({"color": "blue"})");
    EXPECT_EQ(assets.GetMaterial("Materials", "Blue"), nullptr);
    EXPECT_EQ(cap.Count(qs::LogLevel::Error, "Failed Load_Asset from Materials/Blue"), 1);

    cap.Clear();
    // Even once the resource exists, the failed name stays empty without a second try.
    content.Write("Materials/Blue.json", R"({"color": "#0000FF"})");
    EXPECT_EQ(assets.GetSprite("Atlas/UI", "coin_02"), nullptr);
    EXPECT_EQ(assets.GetMaterial("Materials", "Blue"), nullptr);
    EXPECT_EQ(cap.CountLevel(qs::LogLevel::Error), 0);
    // The failure has an entry of its own, keyed by name without the folder.
    EXPECT_EQ(assets.spriteDic.count("coin_02"), 1u);
}
