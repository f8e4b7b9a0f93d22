/*
 * Checks the folder of a file named on the command line, throwing OutputError with the option and
 * path in its text.
 */
#include "app/output_files.h"

namespace app {

void requireOutputFolder(const std::string& option, const std::filesystem::path& file) {
    // A bare name such as shot.png has no parent, so the current folder is checked.
    const std::filesystem::path folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
    std::error_code error;
    const auto status = std::filesystem::status(folder, error);
    if (!std::filesystem::exists(status))
        throw OutputError("cannot write " + option + " " + file.string() + ": the folder " + folder.string() + " does not exist");
    if (!std::filesystem::is_directory(status))
        throw OutputError("cannot write " + option + " " + file.string() + ": " + folder.string() + " is not a folder");
}

}  // namespace app
