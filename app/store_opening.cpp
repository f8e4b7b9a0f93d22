/*
 * Picks the preference store the game runs with, stepping down as things fail: a store on disk,
 * one waiting for another program's lock, an unsaved copy of the progress found in the folder, or
 * a store that saves nothing. openPreferenceStore first finds the folder, then asks whether it can
 * be written, and only then opens the store in it. Each step down prints one line to stderr.
 */
#include "app/store_opening.h"

#include <cstdio>
#include <filesystem>

#include "engine/platform/data_folder.h"
#include "engine/platform/preference_store.h"

namespace app {

namespace {

// `where` is empty or begins with a space, as it follows "progress" directly in the message.
std::shared_ptr<engine::PreferenceStore> playWithoutSaving(const std::string& where, const std::string& why) {
    std::fprintf(stderr, "tumbleway: cannot save progress%s: %s; playing without saving (--data-dir picks another folder)\n",
                 where.c_str(), why.c_str());
    return engine::PreferenceStore::unsaved();
}

// A folder that cannot be written may still hold the player's progress: play with it.
std::shared_ptr<engine::PreferenceStore> playWithSavedProgress(const std::filesystem::path& folder, const std::string& why) {
    std::error_code ignored;
    // With an error code `exists` does not throw; a folder that cannot be looked into counts as
    // one without a store.
    if (!std::filesystem::exists(folder / engine::PreferenceStore::kFileName, ignored))
        return playWithoutSaving(" in " + folder.string(), why);  // nothing saved there to play with
    try {
        // Copied before the message is printed, so a copy that fails leaves only the line from the
        // catch below.
        std::shared_ptr<engine::PreferenceStore> store = engine::PreferenceStore::unsavedCopyOf(folder);
        std::fprintf(stderr,
                     "tumbleway: cannot save progress in %s: %s; playing with the progress saved there, which is not "
                     "being saved (--data-dir picks another folder)\n",
                     folder.c_str(), why.c_str());
        return store;
    } catch (const engine::PreferenceStoreError& error) {
        return playWithoutSaving(" in " + folder.string(), why + "; the saved progress cannot be read either (" + error.what() + ")");
    }
}

}  // namespace

std::shared_ptr<engine::PreferenceStore> openPreferenceStore(const std::optional<std::string>& dataDir,
                                                             std::filesystem::path& folder) {
    folder.clear();
    const auto sources = engine::DataFolderSources::fromEnvironment(dataDir.value_or(""));
    try {
        // Set before `open`, which may throw, so the caller still learns which folder was meant;
        // if `resolve` throws, it stays empty.
        folder = engine::DataFolder::resolve(sources);
        folder = engine::DataFolder::open(sources).path();
    } catch (const engine::DataFolderError& error) {
        return playWithoutSaving("", error.what());
    }
    const std::string where = " in " + folder.string();
    // The folder's own reason ("Read-only file system") says more than SQLite's.
    if (const std::string problem = engine::DataFolder::writeProblem(folder); !problem.empty())
        return playWithSavedProgress(folder, problem);
    try {
        return std::make_shared<engine::PreferenceStore>(folder);
    } catch (const engine::store::SqliteFailure& failure) {
        // Only a lock can pass by itself, so any other SQLite failure means playing without
        // saving.
        if (!engine::store::isBusy(failure.code())) return playWithoutSaving(where, failure.what());
        std::fprintf(stderr,
                     "tumbleway: the preference store in %s is locked by another program (%s); playing on from a fresh "
                     "start, and saving into it once the lock goes (or at the next start)\n",
                     folder.c_str(), failure.what());
        return engine::PreferenceStore::waitingForLock(folder);
    } catch (const engine::PreferenceStoreError& error) {
        return playWithoutSaving(where, error.what());
    }
}

}  // namespace app
