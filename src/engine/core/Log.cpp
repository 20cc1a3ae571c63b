#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdint>
#include <mutex>

namespace qs {
namespace {

LogCapture* g_capture = nullptr;
std::shared_ptr<spdlog::logger> g_logger;
LogLevel g_minLevel = LogLevel::Info;
// Lines may come from a helper thread (the window reads its fonts while the driver starts): the
// captures, the repeat filter and the single-threaded sink are used by one writer at a time.
std::mutex g_writeLock;

spdlog::logger& Logger() {
    if (!g_logger) {
        g_logger =
            std::make_shared<spdlog::logger>("quayside", std::make_shared<spdlog::sinks::stderr_sink_st>());
        g_logger->set_pattern("%l: %v");
        g_logger->set_level(spdlog::level::trace);
        g_logger->flush_on(spdlog::level::trace);
    }
    return *g_logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return spdlog::level::info;
    case LogLevel::Warning:
        return spdlog::level::warn;
    case LogLevel::Error:
        return spdlog::level::err;
    }
    return spdlog::level::err;
}

// Lines printed lately, so that one that comes again is counted rather than printed each time: a
// flood of one line (every crane finding its ship full, say) stays readable. Its count is printed at
// 10, 100, 1000, ... repeats, and what is left when it gives way to other lines or the program ends.
class RepeatFilter {
public:
    ~RepeatFilter() {
        for (Entry& e : recent)
            Report(e);
    }
    // Whether `text` should be printed now.
    bool Admit(LogLevel level, std::string_view text) {
        for (Entry& e : recent) {
            if (!e.used || e.level != level || e.text != text) continue;
            e.lastUse = ++clock;
            ++e.repeats;
            if (e.repeats >= e.nextReport) {
                Report(e);
                e.nextReport *= 10;
            }
            return false;
        }
        Entry* oldest = &recent[0];
        for (Entry& e : recent)
            if (!e.used || e.lastUse < oldest->lastUse) oldest = &e;
        Report(*oldest);
        oldest->used = true;
        oldest->level = level;
        oldest->text.assign(text);
        oldest->repeats = 0;
        oldest->reported = 0;
        oldest->nextReport = 10;
        oldest->lastUse = ++clock;
        return true;
    }

private:
    struct Entry {
        bool used = false;
        LogLevel level = LogLevel::Info;
        std::string text;
        uint64_t repeats = 0;
        uint64_t reported = 0;
        uint64_t nextReport = 10;
        uint64_t lastUse = 0;
    };
    void Report(Entry& e) {
        if (!e.used || e.repeats == e.reported || !g_logger) return;
        g_logger->log(ToSpd(e.level), "{} (repeated {} times)", e.text, e.repeats);
        e.reported = e.repeats;
    }

    static constexpr size_t SLOTS = 8;
    Entry recent[SLOTS];
    uint64_t clock = 0;
};

// Made after the logger, so it is destroyed first and can still print what it holds.
RepeatFilter& Repeats() {
    Logger();
    static RepeatFilter filter;
    return filter;
}

} // namespace

namespace log {

void Init(LogLevel minLevel) {
    Logger();
    g_minLevel = minLevel;
}

void SetLevel(LogLevel minLevel) {
    g_minLevel = minLevel;
}

bool ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "info")
        out = LogLevel::Info;
    else if (name == "warn" || name == "warning")
        out = LogLevel::Warning;
    else if (name == "error")
        out = LogLevel::Error;
    else
        return false;
    return true;
}

std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            constexpr char HEX[] = "0123456789abcdef";
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

void Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(g_writeLock);
    bool quiet = false;
    for (LogCapture* c = g_capture; c != nullptr; c = c->outer) {
        c->lines.push_back(LogLine{level, std::string(text)});
        quiet = quiet || c->quiet;
    }
    if (quiet || level < g_minLevel) return;
    if (!Repeats().Admit(level, text)) return;
    Logger().log(ToSpd(level), "{}", text);
}

} // namespace log

LogCapture::LogCapture(bool quiet) : quiet(quiet), outer(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = outer;
}

int LogCapture::Count(LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.level == level && l.text == text) ++n;
    return n;
}

int LogCapture::CountContaining(LogLevel level, std::string_view part) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.level == level && l.text.find(part) != std::string::npos) ++n;
    return n;
}

int LogCapture::CountLevel(LogLevel level) const {
    int n = 0;
    for (const auto& l : lines)
        if (l.level == level) ++n;
    return n;
}

} // namespace qs
