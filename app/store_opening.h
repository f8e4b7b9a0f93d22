#pragma once
// Opening the preference store at start-up, or playing without saving when the data folder
// cannot hold it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class PreferenceStore;
}

namespace app {

// The store in the data folder (--data-dir, else the user's data home). When the folder cannot
// be made or written, or the store cannot be opened there, one line says which folder and why
// and that --data-dir picks another, and a store in memory is returned: the game plays, and
// nothing is saved. `folder` receives the data folder (empty when none could be found).
std::shared_ptr<engine::PreferenceStore> openPreferenceStore(const std::optional<std::string>& dataDir,
                                                             std::filesystem::path& folder);

}  // namespace app
