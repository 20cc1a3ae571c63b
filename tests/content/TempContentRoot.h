#pragma once
// Points the content loader at a fresh temporary folder for one test and back at the game's own
// content folder afterwards, so tests can write exactly the resources they need.

#include "engine/content/Content.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

class TempContentRoot {
public:
    TempContentRoot() {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "qs-content-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        dir = pattern;
        qs::Content::SetRoot(dir);
    }
    ~TempContentRoot() {
        qs::Content::SetRoot(QS_CONTENT_DIR);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    TempContentRoot(const TempContentRoot&) = delete;
    TempContentRoot& operator=(const TempContentRoot&) = delete;

    const std::filesystem::path& Path() const { return dir; }

    // Writes `text` to the file at `relative` (with its ending), making the folders on the way.
    void Write(std::string_view relative, std::string_view text) const {
        std::filesystem::path file = dir / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    void Remove(std::string_view relative) const { std::filesystem::remove(dir / relative); }

private:
    std::filesystem::path dir;
};
