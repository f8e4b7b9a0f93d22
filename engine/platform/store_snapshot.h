#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/stored_value.h"

namespace engine::store {

// Every key and value of a store file, read without writing anything into its folder, for a
// folder that is read-only or full: the file is opened read-only, and when even that needs to
// write (a write-ahead log without its index beside it) it is read as it is on disk. Throws
// SqliteFailure or PreferenceStoreError when it cannot be read, or is no store of this game.
std::vector<std::pair<std::string, StoredValue>> readStoreSnapshot(const std::filesystem::path& file);

}  // namespace engine::store
