#pragma once
// Logging for the whole program: information, warning and error lines on stderr through spdlog.
// Tests install a LogCapture to read the exact texts that were logged.

#include <spdlog/fmt/fmt.h>
#include <string>
#include <string_view>
#include <vector>

namespace qs {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

namespace log {

// Sets up the stderr logger; lines below `minLevel` are not printed (captures still see them).
void Init(LogLevel minLevel = LogLevel::Info);
void SetLevel(LogLevel minLevel);
bool ParseLevel(std::string_view name, LogLevel& out);

void Write(LogLevel level, std::string_view text);

// `text` with its control bytes written as escapes (\t, \n, \r, \xHH), so that text from outside
// (a script line, a stored value, an argument) keeps an error line on one line and readable.
std::string Printable(std::string_view text);

inline void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
inline void Warn(std::string_view text) {
    Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

template <typename... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Warn(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <typename... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

} // namespace log

// Records every line logged while it lives (captures nest; the innermost and all outer ones see each
// line). Printing to stderr goes on unless `quiet` is set.
class LogCapture {
public:
    explicit LogCapture(bool quiet = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    // Number of lines of `level` whose text equals `text` exactly.
    int Count(LogLevel level, std::string_view text) const;
    // Number of lines of `level` whose text contains `part`.
    int CountContaining(LogLevel level, std::string_view part) const;
    int CountLevel(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogLine> lines;
    bool quiet;
    LogCapture* outer;
};

} // namespace qs
