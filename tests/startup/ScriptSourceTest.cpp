// Opening a runner's script: a readable file is read from its first line, "-" and no script need no
// file, and a folder or a missing file is refused with one line naming it.

#include "platform/script/ScriptSource.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>

using testsupport::TempDir;

TEST(ScriptSource, AFileIsReadFromItsFirstLine) {
    TempDir dir;
    const std::string path = (dir.Path() / "play.txt").string();
    std::ofstream(path) << "frames 2\nstate\n";
    ScriptSource source;
    std::ostringstream err;
    ASSERT_TRUE(source.Open(path, err));
    std::string line;
    ASSERT_TRUE(std::getline(source.stream(), line));
    EXPECT_EQ(line, "frames 2");
    EXPECT_EQ(err.str(), "");
}

TEST(ScriptSource, StandardInputAndNoScriptOpenWithoutAFile) {
    ScriptSource fromStdin;
    std::ostringstream err;
    ASSERT_TRUE(fromStdin.Open(std::string("-"), err));
    EXPECT_EQ(&fromStdin.stream(), &std::cin);
    ScriptSource none;
    EXPECT_TRUE(none.Open(std::nullopt, err));
    EXPECT_EQ(err.str(), "");
}

TEST(ScriptSource, AFolderOrAMissingFileIsRefusedWithOneLineNamingIt) {
    TempDir dir;
    const std::string missing = (dir.Path() / "none.txt").string();
    struct Case {
        std::string path;
        std::string line;
    };
    const Case cases[] = {
        {dir.Str(), "quayside: the script " + dir.Str() + " is a folder, not a file\n"},
        {missing, "quayside: cannot read the script " + missing + "\n"},
    };
    for (const Case& c : cases) {
        ScriptSource source;
        std::ostringstream err;
        EXPECT_FALSE(source.Open(c.path, err)) << c.path;
        EXPECT_EQ(err.str(), c.line);
    }
}
