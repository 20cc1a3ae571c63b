#pragma once
// The advert bridge on the advert and analytics stand-ins: a layer root copied from the launch scene
// (for the placeholder on the System layer), the services started on a temporary data folder, and the
// analytics events read back from the file they are written to.

#include "boosts/AdManager.h"
#include "boosts/SDKBundle.h"
#include "effects/GameSceneTest.h"
#include "persistence/LocalSave.h"
#include "support/Process.h"

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace gametest {

class AdTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        MakeLayerRoot();
        SDKBundle::Init(data.Path());
        ads = AdManager::Instance();
    }

    qs::AdService& service() { return qs::AdService::Instance(); }

    // Every analytics line written so far.
    std::vector<nlohmann::ordered_json> Lines() const {
        std::vector<nlohmann::ordered_json> lines;
        std::ifstream in(data.Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            lines.push_back(nlohmann::ordered_json::parse(line));
        return lines;
    }
    // The names of the events written so far, in order.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const auto& line : Lines())
            names.push_back(line["name"].get<std::string>());
        return names;
    }
    // The names of the events written since `before` were.
    std::vector<std::string> EventsSince(size_t before) const {
        std::vector<std::string> all = Events();
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(before, all.size())), all.end()};
    }
    int Count(const std::string& name) const {
        std::vector<std::string> all = Events();
        return static_cast<int>(std::count(all.begin(), all.end(), name));
    }

    // The advert placeholder, if one was made.
    static qs::GameObject* Placeholder() {
        qs::Transform* panel = UIRootTwoD::Instance()->Panel(WindowType::System);
        qs::Transform* t = panel ? panel->Find("AdPlaceholder") : nullptr;
        return t ? &t->gameObject() : nullptr;
    }
    static bool PlaceholderShown() {
        qs::GameObject* go = Placeholder();
        return go != nullptr && go->activeInHierarchy();
    }

    testsupport::TempDir data;
    AdManager* ads = nullptr;
};

} // namespace gametest
