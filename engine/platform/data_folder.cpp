/*
 * Picks the data folder from the given sources, creates it, and can test whether files may be
 * written there. open() leaves the choice to resolve() and builds a DataFolder only once the
 * directory exists; writeProblem() works on its own and creates no folder, so a missing one is
 * reported as a problem.
 */
#include "engine/platform/data_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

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
    // A path that exists but is no directory becomes an error here, even if creation reported
    // none.
    if (!error && !fs::is_directory(folder, error)) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        throw DataFolderError("cannot create the data folder " + folder.string() + ": " + error.message());
    }
    return DataFolder(std::move(folder));
}

std::string DataFolder::writeProblem(const fs::path& folder) {
    const fs::path probe = folder / (".write-check-" + std::to_string(::getpid()));
    // O_EXCL makes an existing file of that name an error, so its contents are never overwritten.
    const int descriptor = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) return std::strerror(errno);
    // A page, as the store writes: a full disk may still take a file with nothing in it.
    const std::vector<char> page(4096, 0);
    int error = 0;
    if (::write(descriptor, page.data(), page.size()) != static_cast<ssize_t>(page.size())) error = errno != 0 ? errno : ENOSPC;
    // Forces the page out to storage, so errors that the cached write did not show can turn up
    // here.
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    // Closed even after a failure; the first error is the one kept.
    if (::close(descriptor) != 0 && error == 0) error = errno;
    ::unlink(probe.c_str());
    return error != 0 ? std::strerror(error) : std::string();
}

}  // namespace engine
