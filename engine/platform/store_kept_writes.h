#pragma once

#include <filesystem>
#include <vector>

#include "engine/platform/store_merge.h"

namespace engine::store {

// Writes that could not reach the store (another program kept it locked until the game ended)
// are kept beside it in "<store file>.kept-<UTC time>-<process>.json", each with its merge, so
// that the next start adds them as they would have been added: an increment stays an increment.

// Writes the updates into a new file of kept writes and returns its path; throws
// PreferenceStoreError when it cannot be written.
std::filesystem::path keepWrites(const std::filesystem::path& storeFile, const std::vector<StoreUpdate>& updates);

struct KeptWrites {
    std::filesystem::path file;
    std::vector<StoreUpdate> updates;
};

// Every file of kept writes beside the store, oldest first. A file that cannot be read is moved
// aside as "<name>.damaged" with one line on standard error, so that it is neither lost nor
// read again.
std::vector<KeptWrites> findKeptWrites(const std::filesystem::path& storeFile);

}  // namespace engine::store
