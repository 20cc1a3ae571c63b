#pragma once
// `quayside prefs`: reads and edits the preferences store of a data folder from the command line.
//
//   quayside prefs [--data-dir DIR] list                       KEY<TAB>TYPE<TAB>VALUE, sorted by key
//   quayside prefs [--data-dir DIR] get KEY                    the value alone
//   quayside prefs [--data-dir DIR] set KEY int|float|string VALUE
//   quayside prefs [--data-dir DIR] delete KEY
//   quayside prefs [--data-dir DIR] delete-all
//
// --data-dir may stand anywhere but in place of the VALUE of `set`, which is taken as it is. The
// default is DefaultDataDir(). Changes are saved at once. In `list`, floats are written in their
// shortest exact text and a tab, newline, carriage return or backslash in a key or string is written
// \t, \n, \r or \\. The tool holds the folder's lock while it runs and will not touch a folder the game
// holds. `list` and `get` change nothing: a damaged file is reported (exit 1). A change moves a
// damaged file aside and loads its last good copy, as the game would. A file of a newer version, or
// one that cannot be written, is reported in one line and left as it is (exit 1).

#include <iosfwd>
#include <string>
#include <vector>

// Exit codes of the tool.
enum PrefsToolExit : int {
    PREFS_OK = 0,
    // A missing key, or a store that cannot be opened or saved.
    PREFS_FAILED = 1,
    // Unknown command, wrong arguments, or a value that does not parse as its type.
    PREFS_USAGE = 2,
    // Another Quayside process holds the data folder.
    PREFS_IN_USE = 3,
};

// `args` are the words after `quayside prefs`.
int RunPrefsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
