// The screens' two languages: the table lookup, the choice from the system's locale, and the labels
// that follow the language.

#include "effects/GameSceneTest.h"
#include "effects/LangProxy.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "frame/Send.h"
#include "persistence/BaseRefDataMgr.h"
#include "persistence/D2TableMgr.h"
#include "persistence/RefDataMgr.h"
#include "persistence/RefLanguage.h"
#include "support/EnvVar.h"
#include "template/LangMgr.h"

#include <optional>
#include <string>

namespace {

using namespace gametest;
using testsupport::EnvVar;

// In the cells and in the key `Two\\nlines`, the C++ escape leaves a backslash and an n in the
// table's text, so each row stays on one line; the tests expect GetText to turn that pair into a
// real line break. `Quayside` and `Two\\nlines` have an empty CN cell, to cover the fall back to
// the key.
constexpr const char* TABLE = "texts\n"
                              "Key\tCN\n"
                              "SELL\t出售\n"
                              "Quayside\t\n"
                              "Rate us?\t愿意\\n评分吗？\n"
                              "Two\\nlines\t\n";

class Languages : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The row map is static and outlives a single test, so it is emptied here before loading
        // and again in TearDown; otherwise rows left from elsewhere could answer a key this table
        // lacks.
        RefLanguage::cacheMap().clear();
        RefDataMgr::LoadByTable(RefLanguage::cacheMap(), D2TableMgr::LoadTableByText("language", TABLE, 2, 3));
        // Tells the manager that its rows are in. Until this call a missing key is not reported as
        // an error, which the test of the key `GO` relies on.
        LangMgr::Instance().OnTableLoaded();
    }
    void TearDown() override {
        RefLanguage::cacheMap().clear();
        GameSceneTest::TearDown();
    }
    static std::string Text(std::string_view key) { return LangMgr::Instance().GetText(key); }

    // As a fixture member the capture exists before SetUp runs, so the checks for zero errors also
    // cover the loading of the table.
    qs::LogCapture log;
};

} // namespace

TEST_F(Languages, EnglishShowsTheKeyAndChineseItsCnText) {
    struct Case {
        Language language;
        const char* key;
        const char* shown;
    } cases[] = {
        {Language::English, "SELL", "SELL"},
        {Language::ChineseSimplified, "SELL", "出售"},
        {Language::Chinese, "SELL", "出售"},
        {Language::ChineseSimplified, "Quayside", "Quayside"}, // an empty cell gives the key
        {Language::ChineseSimplified, "Rate us?", "愿意\n评分吗？"},
        {Language::English, "Two\\nlines", "Two\nlines"},
        {Language::ChineseSimplified, "", ""},
    };
    // One manager serves all cases and each sets its language first, so the order of the rows does
    // not matter.
    for (const Case& c : cases) {
        LangMgr::Instance().SetCurrent(c.language);
        EXPECT_EQ(Text(c.key), c.shown) << c.key;
    }
    // An empty cell and an empty key are ordinary input: both were looked up above, and neither
    // may count as a missing key.
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(Languages, AKeyTheTableLacksShowsItselfAndIsLoggedButNotBeforeTheTableHasLoaded) {
    LangMgr::Instance().SetCurrent(Language::ChineseSimplified);
    EXPECT_EQ(Text("GO"), "GO");
    EXPECT_EQ(log.Count(qs::LogLevel::Error, "error RefLanguage key:GO"), 1);
    log.Clear();
    // The manager is fetched through Instance() again after this, since a reference taken earlier
    // would belong to the singleton that was reset.
    ResetAllSingletons(); // a language manager whose table has not loaded yet
    EXPECT_FALSE(LangMgr::Instance().TableLoaded());
    EXPECT_EQ(LangMgr::Instance().GetText("GO"), "GO");
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(Languages, TheSystemsLocaleChoosesTheLanguage) {
    // Only the language part of the name decides, and it must be exactly `zh`, ended by `_`, `.`
    // or the end of the name. `zhx_YY` therefore gives English although it begins with the same
    // two letters, and the region in `zh_TW` changes nothing.
    struct Case {
        const char* locale;
        Language language;
    } cases[] = {
        {"zh_CN.UTF-8", Language::ChineseSimplified}, {"zh_TW", Language::ChineseSimplified},
        {"zh", Language::ChineseSimplified},          {"zh.GB2312", Language::ChineseSimplified},
        {"en_US.UTF-8", Language::English},          {"C", Language::English},
        {"POSIX", Language::English},                {"", Language::English},
        {"zhx_YY", Language::English},               {"de_DE@euro", Language::English},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LangMgr::FromLocaleName(c.locale), c.language) << c.locale;

    // Each EnvVar holds its variable for its own scope, a null value taking the variable out. All
    // three are set, so the locale of the machine running the test cannot leak into the result.
    EnvVar all("LC_ALL", ""), messages("LC_MESSAGES", nullptr), lang("LANG", "zh_CN.UTF-8");
    EXPECT_EQ(LangMgr::FromEnvironment(), Language::ChineseSimplified) << "an empty LC_ALL does not count";
    {
        EnvVar english("LC_MESSAGES", "en_GB.UTF-8");
        EXPECT_EQ(LangMgr::FromEnvironment(), Language::English) << "LC_MESSAGES comes before LANG";
        // Leaving the block undoes both inner settings. The last FromEnvironment check needs this:
        // with LC_ALL still Chinese it could not give English.
        EnvVar chinese("LC_ALL", "zh_CN.UTF-8");
        EXPECT_EQ(LangMgr::FromEnvironment(), Language::ChineseSimplified) << "LC_ALL comes first";
    }
    EnvVar none("LANG", nullptr);
    EXPECT_EQ(LangMgr::FromEnvironment(), Language::English);

    EXPECT_EQ(LangMgr::Parse("zh"), Language::ChineseSimplified);
    EXPECT_EQ(LangMgr::Parse("en"), Language::English);
    // An unknown code gives no value rather than English, so a caller can tell a bad setting from
    // a chosen one.
    EXPECT_EQ(LangMgr::Parse("fr"), std::nullopt);
}

TEST_F(Languages, ALabelShowsItsTextInTheLanguageAndFollowsEachChange) {
    qs::GameObject* own = qs::GameObject::Create("Sell");
    auto* ownText = own->AddComponent<qs::Text>();
    // The text is set before the proxy is added and no key is given, so the label's own text
    // serves as its key.
    ownText->SetText("SELL");
    own->AddComponent<LangProxy>();

    qs::GameObject* keyed = qs::GameObject::Create("Keyed");
    auto* keyedText = keyed->AddComponent<qs::Text>();
    auto* proxy = keyed->AddComponent<LangProxy>();
    EXPECT_EQ(keyedText->text(), "") << "an empty key and an empty text show nothing";
    proxy->key = "Rate us?";
    // The proxy was added while the label was still empty, so its key is given by hand; the
    // SetCurrent below makes it look the text up.
    proxy->langKey = proxy->key;

    LangMgr::Instance().SetCurrent(Language::ChineseSimplified);
    EXPECT_EQ(ownText->text(), "出售");
    EXPECT_EQ(keyedText->text(), "愿意\n评分吗？");
    LangMgr::Instance().SetCurrent(Language::English);
    // Going back works only because the proxy holds the key apart from what is shown. Looking up
    // the shown `出售` would find no row and log an error, which the next check rules out.
    EXPECT_EQ(ownText->text(), "SELL") << "the key stays the English text";
    EXPECT_EQ(log.CountLevel(qs::LogLevel::Error), 0);
}

TEST_F(Languages, ALabelWithoutTextOrOneDestroyedNoLongerListens) {
    // The counts are compared with this starting value, so listeners that are already registered
    // do not disturb the test.
    const size_t before = Send::Instance().ListenerCount(SendType::LangChange);
    qs::GameObject* bare = qs::GameObject::Create("Bare");
    bare->AddComponent<LangProxy>();
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LangChange), before) << "no text: nothing registered";

    qs::GameObject* label = qs::GameObject::Create("Label");
    label->AddComponent<qs::Text>()->SetText("SELL");
    label->AddComponent<LangProxy>();
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LangChange), before + 1);
    qs::GameObject::Destroy(label);
    // The frame gives the destruction time to take effect before the listeners are counted.
    Frames(1, 0.01f);
    EXPECT_EQ(Send::Instance().ListenerCount(SendType::LangChange), before);
    LangMgr::Instance().SetCurrent(Language::ChineseSimplified); // reaches no destroyed label
}
