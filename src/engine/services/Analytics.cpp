/*
 * Counts events and, while a file is open, appends each one to it as a line of JSON.
 */
#include "engine/services/Analytics.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace qs {

Analytics& Analytics::Instance() {
    static Analytics analytics;
    return analytics;
}

bool Analytics::Open(const std::filesystem::path& file) {
    Close();
    out.open(file, std::ios::app | std::ios::binary);
    if (!out) {
        log::Error("analytics: cannot write {}", file.string());
        return false;
    }
    return true;
}

void Analytics::Close() {
    if (out.is_open()) out.close();
    // Open closes first, so the count restarts with each file, even one that fails to open.
    count = 0;
}

void Analytics::Track(std::string_view name, const nlohmann::json& args) {
    ++count;
    if (!out.is_open()) return;
    nlohmann::ordered_json line;
    line["time"] = Time::unscaledTime;
    line["name"] = std::string(name);
    // A single value is wrapped: 5 is written as [5], while an array goes in unchanged.
    line["args"] = args.is_array() ? args : nlohmann::json::array({args});
    out << line.dump() << '\n';
    out.flush();
}

} // namespace qs
