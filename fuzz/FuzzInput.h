#pragma once
// Shared by the fuzz targets: quiet logging (the lines are formatted, then dropped) and a reader that
// takes typed values off the front of the fuzzer's bytes.

#include "engine/core/Log.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace fuzz {

// Logging at error level, printed nowhere: the formatting still runs, as it would in the game.
class QuietLog {
public:
    QuietLog() {
        static const bool once = [] {
            qs::log::Init(qs::LogLevel::Error);
            return true;
        }();
        (void)once;
    }

private:
    qs::LogCapture capture{true};
};

class Input {
public:
    Input(const uint8_t* data, size_t size) : rest(reinterpret_cast<const char*>(data), size) {}

    // Zeros once the bytes run out.
    template <typename T>
    T Take() {
        T value{};
        size_t n = rest.size() < sizeof value ? rest.size() : sizeof value;
        if (n > 0) std::memcpy(&value, rest.data(), n);
        rest.remove_prefix(n);
        return value;
    }
    bool TakeBool() { return (Take<uint8_t>() & 1) != 0; }
    // Bytes up to the next '\0' (or the end), without it.
    std::string_view TakeText() {
        size_t end = rest.find('\0');
        std::string_view text = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
        return text;
    }
    std::string_view Rest() const { return rest; }

private:
    std::string_view rest;
};

} // namespace fuzz
