/*
 * Finds the data folder, opens it, tests it for writing and then opens the preference store in it;
 * a folder or store error on the way leads to an unsaved store and one line on stderr.
 */
#include "app/store_opening.h"

#include <cstdio>

#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace app {

namespace {

std::shared_ptr<engine::PreferenceStore> playWithoutSaving(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "tumbleway: cannot save progress%s: %s; playing without saving (--data-dir picks another folder)\n",
                 where.c_str(), why.c_str());
    return engine::PreferenceStore::unsaved();
}

}  // namespace

std::shared_ptr<engine::PreferenceStore> openPreferenceStore(const std::optional<std::string>& dataDir,
                                                             std::filesystem::path& folder) {
    folder.clear();
    const auto sources = engine::DataFolderSources::fromEnvironment(dataDir.value_or(""));
    try {
        // Set before open is tried, so the caller still learns which folder was meant if open
        // throws. If resolve itself throws, folder stays empty as cleared above.
        folder = engine::DataFolder::resolve(sources);
        folder = engine::DataFolder::open(sources).path();
    } catch (const engine::DataFolderError& error) {
        return playWithoutSaving("", error.what());
    }
    const std::string where = " in " + folder.string();
    // The folder's own reason ("Read-only file system") says more than SQLite's.
    if (const std::string problem = engine::DataFolder::writeProblem(folder); !problem.empty())
        return playWithoutSaving(where, problem);
    try {
        return std::make_shared<engine::PreferenceStore>(folder);
    } catch (const engine::PreferenceStoreError& error) {
        return playWithoutSaving(where, error.what());
    }
}

}  // namespace app
