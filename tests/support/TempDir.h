#pragma once
// A fresh empty folder under the system's temporary folder, removed with everything in it when the
// object goes, for tests and fuzz targets whose input reaches the code as files. It needs no test
// framework, so the fuzz targets share it. A folder that cannot be made, or a file that cannot be
// written into it, ends the program: nothing that ran on top of it could be trusted.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace testsupport {

// Writes `bytes` to `file`, replacing what it held; false when it cannot be written.
inline bool WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// What `file` holds; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TempDir {
public:
    explicit TempDir(std::string_view prefix = "qs") {
        std::error_code ec;
        std::filesystem::path base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) Fail("cannot make a folder " + pattern);
        dir = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return dir; }
    // The path as text, for a command line.
    std::string Str() const { return dir.string(); }

    // Writes `bytes` to `relative` under the folder, making the folders on the way.
    void Write(std::string_view relative, std::string_view bytes) const {
        const std::filesystem::path file = dir / relative;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!WriteBytes(file, bytes)) Fail("cannot write " + file.string());
    }
    void Remove(std::string_view relative) const {
        std::error_code ec;
        std::filesystem::remove(dir / relative, ec);
    }
    // Empties the folder.
    void Clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
            std::filesystem::remove_all(entry.path(), ec);
    }

private:
    [[noreturn]] static void Fail(const std::string& what) {
        std::fprintf(stderr, "TempDir: %s\n", what.c_str());
        std::abort();
    }

    std::filesystem::path dir;
};

} // namespace testsupport
