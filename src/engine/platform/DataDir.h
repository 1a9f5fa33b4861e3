#pragma once
// Where the game keeps what it stores (prefs.db and the like).

#include <filesystem>
#include <string>

namespace engine {

class DataDir {
public:
    // The first that is set wins: `commandLineValue` (--data-dir), $VELMORA_DATA_DIR,
    // $XDG_DATA_HOME/velmora (only an absolute XDG_DATA_HOME counts), $HOME/.local/share/velmora.
    // The folder is created when missing and must take a new file. On failure: an empty path,
    // and `error` says which folder, why, and how to choose another.
    static std::filesystem::path Resolve(const std::string& commandLineValue, std::string* error);
};

}  // namespace engine
