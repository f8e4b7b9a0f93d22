#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine {

// The data folder could not be found or made; what() names the folder and the reason.
class DataFolderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the data folder may come from, in order of precedence. Empty means "not given".
struct DataFolderSources {
    std::string overrideFolder;  // the --data-dir option
    std::string xdgDataHome;     // $XDG_DATA_HOME
    std::string home;            // $HOME

    // The given override with XDG_DATA_HOME and HOME from the environment.
    static DataFolderSources fromEnvironment(const std::string& overrideFolder);
};

// The folder holding the preference store and the leaderboard.
class DataFolder {
public:
    // Name of the game's folder under the user's data home.
    static constexpr const char* kFolderName = "tumbleway";

    // The override, else $XDG_DATA_HOME/tumbleway, else $HOME/.local/share/tumbleway. A relative
    // XDG_DATA_HOME is ignored, as the XDG rules say. Throws DataFolderError when none applies.
    static std::filesystem::path resolve(const DataFolderSources& sources);
    // Resolves the folder and creates it with its parents; throws DataFolderError when it cannot
    // be created or something that is not a folder is in the way.
    static DataFolder open(const DataFolderSources& sources);

    // Why files cannot be written into the folder ("Read-only file system", "No space left on
    // device"), found by writing and removing a small file; empty when they can.
    static std::string writeProblem(const std::filesystem::path& folder);

    // The folder, which exists.
    const std::filesystem::path& path() const { return path_; }

private:
    explicit DataFolder(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
};

}  // namespace engine
