/*
 * Turns resource paths into files under one root folder and reads them as text or JSON. Every
 * lookup goes through Locate, which checks the path's form before it touches the disk. JSON is
 * read in two steps, the whole file into a string and then the string into a value, so a caller
 * can also run either step alone.
 */
#include "engine/content/Content.h"

#include "engine/content/JsonReader.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qs {

std::filesystem::path& Content::RootSlot() {
    // Built on the first call, so the root is ready even for code that runs during static
    // initialisation; SetRoot replaces it for later lookups.
    static std::filesystem::path root = QS_CONTENT_DIR;
    return root;
}

void Content::SetRoot(std::filesystem::path root) {
    RootSlot() = std::move(root);
}

const std::filesystem::path& Content::Root() {
    return RootSlot();
}

namespace {
// Resource paths are relative, made of plain names: no "..", no absolute paths, no empty parts.
bool IsSafeResourcePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    size_t start = 0;
    // The bound is <= so that a trailing slash is caught: for "a/" start becomes 2, equal to the
    // size, and the last part is empty and refused. With < the loop would end before seeing it.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    // A zero byte would end the name early once it is passed on as a C string, so the file opened
    // would not be the one checked.
    return p.find('\0') == std::string_view::npos;
}
} // namespace

std::optional<std::filesystem::path> Content::Locate(std::string_view resourcePath,
                                                     std::initializer_list<std::string_view> endings) {
    if (!IsSafeResourcePath(resourcePath)) return std::nullopt;
    std::error_code ec;
    // Endings are tried in the caller's order and the first regular file wins. A folder of the
    // same name does not count, which matters for the empty ending. With the error code, a failed
    // query moves on to the next ending instead of throwing.
    for (std::string_view ending : endings) {
        std::filesystem::path file = Root() / (std::string(resourcePath) + std::string(ending));
        if (std::filesystem::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

bool Content::Exists(std::string_view resourcePath, std::initializer_list<std::string_view> endings) {
    return Locate(resourcePath, endings).has_value();
}

std::optional<std::string> Content::LoadText(std::string_view resourcePath) {
    auto file = Locate(resourcePath, {"", ".txt"});
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

Content::JsonStatus Content::ReadJsonText(std::string_view resourcePath, std::string& text) {
    auto file = Locate(resourcePath, {".json"});
    if (!file) return JsonStatus::Missing;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return JsonStatus::Missing;
    // The parser reads a string a few times faster than a stream, one character at a time.
    in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; taken as 0 it cannot become a huge size, and the failed stream is
    // then reported as Missing below. The size matches what read delivers because the file is
    // opened in binary, without line ending conversion.
    text.resize(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0, std::ios::beg);
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) return JsonStatus::Missing;
    return JsonStatus::Ok;
}

Content::JsonStatus Content::ParseJson(std::string_view text, nlohmann::json& out, std::string& error) {
    if (ReadPlainJson(text, out)) return JsonStatus::Ok;
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // Not only parse errors: a number beyond a double is an out-of-range error.
        error = e.what();
        return JsonStatus::Malformed;
    }
    return JsonStatus::Ok;
}

Content::JsonStatus Content::LoadJson(std::string_view resourcePath, nlohmann::json& out,
                                      std::string& error) {
    std::string text;
    // A missing resource leaves both `out` and `error` as they were.
    if (JsonStatus status = ReadJsonText(resourcePath, text); status != JsonStatus::Ok) return status;
    return ParseJson(text, out, error);
}

} // namespace qs
