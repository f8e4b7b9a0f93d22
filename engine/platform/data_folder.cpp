#include "engine/platform/data_folder.h"

#include <cstdlib>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

DataFolderSources DataFolderSources::fromEnvironment(const std::string& overrideFolder) {
    return {overrideFolder, environmentValue("XDG_DATA_HOME"), environmentValue("HOME")};
}

fs::path DataFolder::resolve(const DataFolderSources& sources) {
    if (!sources.overrideFolder.empty()) {
        return sources.overrideFolder;
    }
    if (!sources.xdgDataHome.empty() && fs::path(sources.xdgDataHome).is_absolute()) {
        return fs::path(sources.xdgDataHome) / kFolderName;
    }
    if (!sources.home.empty()) {
        return fs::path(sources.home) / ".local" / "share" / kFolderName;
    }
    throw DataFolderError("no data folder: HOME and XDG_DATA_HOME are not set; pass --data-dir DIR");
}

DataFolder DataFolder::open(const DataFolderSources& sources) {
    fs::path folder = resolve(sources);
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && !fs::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw DataFolderError("cannot create the data folder " + folder.string() + ": " + error.message());
    }
    return DataFolder(std::move(folder));
}

}  // namespace engine
