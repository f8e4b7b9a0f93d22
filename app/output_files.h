#pragma once
// Files the command line names for the program to write (--screenshot, --stats-file). One that
// cannot be written ends the program with exit status 2, as a bad argument does, whether that
// shows at the start or only when it is written.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace app {

class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Checked before the run, so that a mistyped folder is not found out only at the end. The folder
// must exist: making folders on a guess would hide the typo.
void requireOutputFolder(const std::string& option, const std::filesystem::path& file);

}  // namespace app
