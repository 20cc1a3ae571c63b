/*
 * Runs one command on the stored preferences and returns an exit code. The arguments are first
 * split into the data folder and the command's words; the word count and any new value are checked
 * before the folder is prepared, locked and opened. `list` and `get` open the store for
 * inspection, the other commands for editing, and each edit ends in a save whose failure becomes
 * PREFS_FAILED. Results and requested help go to `out`, problems to `err`.
 */
#include "platform/PrefsTool.h"

#include "engine/core/Log.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/PrefsStore.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <string_view>

namespace fs = std::filesystem;

namespace {

constexpr const char* USAGE = "usage: quayside prefs [--data-dir DIR] list\n"
                              "       quayside prefs [--data-dir DIR] get KEY\n"
                              "       quayside prefs [--data-dir DIR] set KEY int|float|string VALUE\n"
                              "       quayside prefs [--data-dir DIR] delete KEY\n"
                              "       quayside prefs [--data-dir DIR] delete-all\n";

// Keeps an entry of `list` on one line with its tab-separated fields intact. Backslashes are
// doubled so that a real tab, printed as \t, differs from a backslash followed by t, printed as
// \\t.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string FloatText(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// The variant's types are tried in turn; what is neither int nor float has to be the string, or
// std::get throws.
std::string ListedValue(const qs::PrefValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) return FloatText(*f);
    return Escaped(std::get<std::string>(value));
}

// The whole text as a T, or nothing.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    T value{};
    // from_chars skips no leading space and takes no plus sign, and the test below refuses
    // leftovers. As an int32_t "12" parses, while " 12", "+12", "12x" and 2147483648 give nothing.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

int Usage(std::ostream& err, const std::string& problem) {
    err << "prefs: " << problem << "\n" << USAGE;
    return PREFS_USAGE;
}

// Reports a failed save on `err` and leaves the exit code to the caller.
bool Save(qs::PrefsStore& store, std::ostream& err) {
    if (store.SaveAll()) return true;
    err << "prefs: could not save " << store.FilePath().string() << "\n";
    return false;
}

} // namespace

int RunPrefsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    fs::path dataDir;
    bool dataDirGiven = false;
    std::vector<std::string> words;
    // Options may stand before, between or after the command's words, except in the value's place
    // of `set`. In `set K string --help` three words are already collected when --help arrives, so
    // it becomes the value and no usage is printed.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The value of `set` is taken as it is, even when it looks like an option.
        if (words.size() == 3 && words[0] == "set") {
            words.push_back(a);
        } else if (a == "--data-dir") {
            if (i + 1 >= args.size() || args[i + 1].empty()) return Usage(err, "--data-dir needs a folder");
            // Steps over the folder as well, or the loop would take it for a command word. A later
            // --data-dir replaces an earlier one.
            dataDir = args[++i];
            dataDirGiven = true;
        } else if (a.starts_with("--data-dir=")) {
            dataDir = a.substr(std::string_view("--data-dir=").size());
            if (dataDir.empty()) return Usage(err, "--data-dir needs a folder");
            dataDirGiven = true;
        } else if (a == "--help" || a == "-h") {
            out << USAGE;
            return PREFS_OK;
        } else {
            words.push_back(a);
        }
    }
    if (words.empty()) return Usage(err, "no command given");

    const std::string& command = words[0];
    // Counts the command itself: `set KEY TYPE VALUE` makes 4.
    size_t wanted = 0;
    if (command == "list" || command == "delete-all")
        wanted = 1;
    else if (command == "get" || command == "delete")
        wanted = 2;
    else if (command == "set")
        wanted = 4;
    else
        return Usage(err, "unknown command \"" + qs::log::Printable(command) + "\"");
    // The reads of words[1] to words[3] below rely on this check.
    if (words.size() != wanted) return Usage(err, "wrong number of arguments for " + command);

    // A value that does not parse is refused before the folder is touched.
    std::optional<qs::PrefValue> newValue;
    if (command == "set") {
        const std::string& type = words[2];
        const std::string& text = words[3];
        if (type == "int") {
            auto v = ParseWhole<int32_t>(text);
            if (!v) return Usage(err, "\"" + qs::log::Printable(text) + "\" is not a 32-bit integer");
            // The alternative is chosen by index, 0 for int, 1 for float and 2 for string, so
            // these numbers must follow the order of types in PrefValue.
            newValue.emplace(std::in_place_index<0>, *v);
        } else if (type == "float") {
            auto v = ParseWhole<float>(text);
            if (!v) return Usage(err, "\"" + qs::log::Printable(text) + "\" is not a float");
            newValue.emplace(std::in_place_index<1>, *v);
        } else if (type == "string") {
            newValue.emplace(std::in_place_index<2>, text);
        } else {
            return Usage(err, "unknown type \"" + qs::log::Printable(type) + "\" (int, float or string)");
        }
    }

    if (!dataDirGiven) dataDir = qs::DefaultDataDir();
    std::string error;
    if (!qs::EnsureDataDir(dataDir, error)) {
        err << "prefs: " << error << "\n";
        return PREFS_FAILED;
    }
    // Declared before the store, so it outlives it and covers opening, editing and saving. Reading
    // commands take it too, so even `list` returns PREFS_IN_USE while the folder is held
    // elsewhere.
    qs::DataDirLock lock;
    if (!lock.Acquire(dataDir)) {
        err << "prefs: " << lock.Error() << "\n";
        return lock.InUse() ? PREFS_IN_USE : PREFS_FAILED;
    }
    // Reading changes nothing in the folder; a change repairs a damaged file as the game would.
    const bool reading = command == "list" || command == "get";
    qs::PrefsStore store;
    // Declared outside the block because the capture's scope must end before the command runs,
    // while the result is still needed.
    bool opened;
    {
        // The store's own lines say what it found, once each, on the tool's error stream.
        qs::LogCapture capture;
        opened = store.Open(dataDir, reading ? qs::PrefsOpenMode::Inspect : qs::PrefsOpenMode::Edit);
        for (const qs::LogLine& line : capture.Lines())
            err << line.text << "\n";
    }
    if (!opened) return PREFS_FAILED;

    if (command == "list") {
        for (const qs::PrefsEntry& e : store.Entries()) {
            out << Escaped(e.key) << '\t' << qs::EnumName(e.Kind()) << '\t' << ListedValue(e.value) << '\n';
        }
        return PREFS_OK;
    }
    if (command == "delete-all") {
        store.DeleteAll();
        return Save(store, err) ? PREFS_OK : PREFS_FAILED;
    }

    const std::string& key = words[1];
    if (command == "set") {
        // newValue is filled here: each branch for `set` above either stored a value or returned.
        if (const int32_t* i = std::get_if<int32_t>(&*newValue))
            store.SetInt(key, *i);
        else if (const float* f = std::get_if<float>(&*newValue))
            store.SetFloat(key, *f);
        else
            store.SetString(key, std::get<std::string>(*newValue));
        return Save(store, err) ? PREFS_OK : PREFS_FAILED;
    }
    // Only `get` and `delete` arrive here, and both fail on an unknown key. `set` has already
    // returned, so it may name a new one.
    std::optional<qs::PrefKind> kind = store.KindOf(key);
    if (!kind) {
        err << "prefs: no key " << qs::log::Printable(key) << "\n";
        return PREFS_FAILED;
    }
    if (command == "delete") {
        store.DeleteKey(key);
        return Save(store, err) ? PREFS_OK : PREFS_FAILED;
    }
    // The stored kind picks the getter. The key is known to exist, so the defaults passed below do
    // not stand for a missing one.
    switch (*kind) {
    case qs::PrefKind::Int:
        out << store.GetInt(key, 0) << '\n';
        break;
    case qs::PrefKind::Float:
        out << FloatText(store.GetFloat(key, 0)) << '\n';
        break;
    case qs::PrefKind::String:
        // Printed as stored, unlike in `list`: a string with a newline in it spans two lines.
        out << store.GetString(key, "") << '\n';
        break;
    }
    return PREFS_OK;
}
