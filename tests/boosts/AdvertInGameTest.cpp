// The advert bridge in the running game: the advert length given at start-up, the placeholder over the
// launch scene's screens, the events in the data folder.

#include "boosts/AdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "platform/GameHost.h"
#include "support/GameReset.h"
#include "support/TempDir.h"
#include "ui/framework/UIRootTwoD.h"

#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

class AdvertInGameTest : public testing::Test {
protected:
    void TearDown() override {
        host.Quit();
        testsupport::ResetGameState();
    }
    void Run(double seconds) {
        const double until = qs::Time::unscaledTime + seconds;
        while (qs::Time::unscaledTime + DT * 0.5 < until)
            host.Frame(DT);
    }
    static bool PlaceholderShown() {
        qs::Transform* panel = UIRootTwoD::Instance()->Panel(WindowType::System);
        qs::Transform* t = panel ? panel->Find("AdPlaceholder") : nullptr;
        return t != nullptr && t->gameObject().activeInHierarchy();
    }

    static constexpr float DT = 0.25f;
    testsupport::TempDir data;
    GameHost host;
};

TEST_F(AdvertInGameTest, PlaceholderCoversTheScreensForTheAdvertSecondsGivenAtStartUp) {
    qs::LogCapture log; // the launch scene's own lines are not what this test is about
    GameOptions options;
    options.dataDir = data.Path();
    options.logLevel = qs::LogLevel::Error;
    options.adSeconds = 2;
    ASSERT_EQ(host.Start(options), EXIT_OK);
    Run(1);
    int done = 0;
    AdManager::Instance()->ShowRewardAD("ADBoost", [&done] { ++done; });
    EXPECT_TRUE(PlaceholderShown());
    Run(2 - DT);
    EXPECT_TRUE(PlaceholderShown());
    EXPECT_EQ(done, 0);
    Run(DT);
    EXPECT_FALSE(PlaceholderShown());
    Run(0.5);
    EXPECT_EQ(done, 1);

    std::ifstream in(data.Path() / "analytics.jsonl");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("\"name\":\"ad_ADBoost_Reward_Done\""), std::string::npos) << all;
}

} // namespace
