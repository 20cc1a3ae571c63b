// The small behaviours and the localised labels where the content puts them: every label that shows a
// word either follows the player's language or has its text set by code from the language table, every
// localised text has a row in that table, and the blinking, pulsing, bobbing and dropping pieces sit on
// the nodes the screens and the second port rely on.

#include "engine/content/Content.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using nlohmann::json;

namespace {

const std::filesystem::path CONTENT = QS_CONTENT_DIR;

// The labels whose texts the code sets (through the language table, or as numbers).
const std::set<std::string> CODE_SET = {
    "Win_FlyRewardWindow:Root/BG/title", "Win_FlyRewardWindow:Root/BG/Text (1)",
    "Win_OrvoMsgTipWindow:Root/imgBG/txtTitle",
};

const json& Field(const json& node, const char* key) {
    static const json none = json::array();
    auto it = node.find(key);
    return it == node.end() ? none : *it;
}

json Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

std::set<std::string> TableKeys() {
    std::ifstream in(CONTENT / "refdata" / "language");
    std::set<std::string> keys;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n < 3 || line.empty()) continue;
        keys.insert(line.substr(0, line.find('\t')));
    }
    return keys;
}

bool HasComponent(const json& node, const std::string& type) {
    for (const json& c : Field(node, "components"))
        if (c.value("type", "") == type) return true;
    return false;
}

const json* FindText(const json& node) {
    for (const json& c : Field(node, "components"))
        if (c.value("type", "") == "Text") return &c;
    return nullptr;
}

struct Label {
    std::string where; // "Win_X:Root/path"
    std::string text;
    bool localised;
};

void Labels(const json& node, const std::string& file, const std::string& path, std::vector<Label>& out) {
    if (const json* text = FindText(node))
        out.push_back({file + ":" + path, text->value("text", ""), HasComponent(node, "LangProxy")});
    for (const json& child : Field(node, "children")) {
        const std::string name = child.value("name", "");
        Labels(child, file, path.empty() ? name : path + "/" + name, out);
    }
}

std::vector<Label> AllLabels() {
    std::vector<Label> out;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(CONTENT / "ui"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    for (const auto& entry : std::filesystem::directory_iterator(CONTENT / "ui" / "Prefab"))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    for (const auto& file : files) {
        const json layout = Load(file);
        for (const json& child : Field(layout, "children"))
            Labels(child, file.stem().string(), child.value("name", ""), out);
    }
    return out;
}

// A word for the player to read, as opposed to a number, a time or a mark such as "X".
bool IsWords(const std::string& text) {
    int letters = 0;
    for (char c : text)
        letters += ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) ? 1 : 0;
    static const std::set<std::string> marks = {"X", "X2", "+0"};
    const bool amount = text.front() >= '0' && text.front() <= '9'; // "1.25K", "80M"
    return letters >= 2 && !marks.count(text) && !amount;
}

const json* FindPath(const json& root, const std::string& path) {
    const json* node = &root;
    std::stringstream parts(path);
    std::string part;
    while (std::getline(parts, part, '/')) {
        const json* next = nullptr;
        for (const json& child : Field(*node, "children"))
            if (child.value("name", "") == part) {
                next = &child;
                break;
            }
        if (next == nullptr) return nullptr;
        node = next;
    }
    return node;
}

} // namespace

TEST(BehaviourContent, EveryLabelWithWordsFollowsTheLanguageOrIsSetByCode) {
    const std::set<std::string> keys = TableKeys();
    ASSERT_GT(keys.size(), 30u);
    const std::vector<Label> labels = AllLabels();
    ASSERT_GT(labels.size(), 40u);
    for (const Label& l : labels) {
        SCOPED_TRACE(l.where + " \"" + l.text + "\"");
        if (l.localised) {
            EXPECT_TRUE(keys.count(l.text)) << "a localised text needs its row in the language table";
        }
        if (!l.text.empty() && IsWords(l.text)) {
            EXPECT_TRUE(l.localised || CODE_SET.count(l.where));
        }
        if (CODE_SET.count(l.where)) {
            EXPECT_FALSE(l.localised) << "the code sets this label";
        }
    }
}

TEST(BehaviourContent, EveryTextTheTableHoldsHasItsChineseTextButTheGamesName) {
    std::ifstream in(CONTENT / "refdata" / "language");
    std::string line;
    int rows = 0;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n < 3 || line.empty()) continue;
        ++rows;
        const size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string key = line.substr(0, tab), cn = line.substr(tab + 1);
        if (key == "Quayside") continue;
        EXPECT_FALSE(cn.empty()) << key;
        EXPECT_NE(cn, key) << "a Chinese text, not the English one again";
    }
    EXPECT_GT(rows, 30);
}

TEST(BehaviourContent, TheMotionsAndTheDropInSitWhereTheScreensAndThePortRelyOnThem) {
    struct Case {
        const char* file;
        const char* path;
        const char* component;
    } cases[] = {
        {"ui/Win_MainWindow.json", "Root/txtAcceleration", "FlickerProxy"},
        {"ui/Win_MainWindow.json", "Root/btnMap/iconTip", "ScaleProxy"},
        {"ui/Win_MainWindow.json", "Root/FlyReward/Button/fly", "FloatProxy"},
        {"Prefab/World/World_1.json", "Scenery/Props", "UnlockAnimProxy"},
    };
    for (const Case& c : cases) {
        const json root = Load(CONTENT / c.file);
        const json* node = FindPath(root, c.path);
        ASSERT_NE(node, nullptr) << c.file << " " << c.path;
        EXPECT_TRUE(HasComponent(*node, c.component)) << c.file << " " << c.path << " " << c.component;
    }
    // The flight moves Root/FlyReward; the bob moves only the look inside it.
    const json main = Load(CONTENT / "ui/Win_MainWindow.json");
    EXPECT_FALSE(HasComponent(*FindPath(main, "Root/FlyReward"), "FloatProxy"));
    EXPECT_FALSE(HasComponent(*FindPath(main, "Root/FlyReward/Button"), "FloatProxy"));
    // Only the second port's scenery drops in; the crane places never carry the drop.
    const json second = Load(CONTENT / "Prefab/World/World_1.json");
    EXPECT_FALSE(HasComponent(*FindPath(second, "CranePointRoot"), "UnlockAnimProxy"));
    const json first = Load(CONTENT / "Prefab/World/World_0.json");
    EXPECT_FALSE(HasComponent(*FindPath(first, "Scenery/Props"), "UnlockAnimProxy"));
}
