#pragma once
// Stand-in for the analytics service: each event is appended as one JSON line,
// {"time": seconds since launch, "name": ..., "args": [...]}, to analytics.jsonl in the data folder.

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string_view>

namespace qs {

class Analytics {
public:
    static Analytics& Instance();

    // Appends to `file` from now on; without a file events are only counted.
    bool Open(const std::filesystem::path& file);
    void Close();
    void Track(std::string_view name, const nlohmann::json& args = nlohmann::json::array());
    int EventCount() const { return count; }

private:
    std::ofstream out;
    int count = 0;
};

} // namespace qs
