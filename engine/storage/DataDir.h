#pragma once
// The data directory: --data-dir, else $XDG_DATA_HOME/zorodevezuvede, else
// ~/.local/share/zorodevezuvede. Created (mode 0700) on first use.
#include <string>

namespace eng {

struct DataDir {
    // Sets the directory for the run (the --data-dir option); "" goes back to the default rule.
    static void set(const std::string& dir);
    // The directory, created when missing; "" when it cannot be made (traced once).
    static std::string path();
    // The file `name` inside it. `name` must be one of the game's fixed file names.
    static std::string file(const std::string& name);
};

}  // namespace eng
