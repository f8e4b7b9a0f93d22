#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/store_error.h"
#include "engine/platform/store_sqlite.h"

namespace engine {

namespace store {
class StoreCheckpointer;
}

// The persistent key-value preferences: one SQLite file in the data folder, values typed as
// int, float or text. Reading a key that was never written, or that holds another type than
// the one asked for, returns the caller's default. Every set is on disk in the write-ahead log
// when it returns, so it survives the process being killed; nothing is ever deleted. Several
// stores, in this or other processes, may use the same folder at once.
// Use one store from one thread at a time (the main thread).
class PreferenceStore {
public:
    // Name of the store file inside the folder.
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // Opens or creates the store in an existing folder. A file that cannot be read (not a
    // database, another program's database, damaged) is kept aside as
    // "prefs.sqlite.damaged-<UTC time>" and a fresh store is started, with one line on standard
    // error. Throws PreferenceStoreError when the store cannot be opened at all.
    explicit PreferenceStore(const std::filesystem::path& folder);
    // Closes the store; the last connection to close folds the log into the file.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The int under key; the default when absent, stored as another type or outside int range.
    int getInt(std::string_view key, int defaultValue) const;
    // The float under key; the default when absent or stored as another type.
    float getFloat(std::string_view key, float defaultValue) const;
    // The text under key; the default when absent or stored as another type.
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    // True when a value of any type was ever written under key.
    bool hasKey(std::string_view key) const;

    // Each set replaces the key's value and type and is durable when it returns true; on false
    // (disk full, locked too long) a line went to standard error and the old value remains.
    // Ints are kept as 64-bit integers.
    bool setInt(std::string_view key, int value);
    // A NaN is kept as an empty value, so it reads back as the default.
    bool setFloat(std::string_view key, float value);
    // Text may hold any bytes, zero bytes included.
    bool setString(std::string_view key, std::string_view value);

    // Full path of the store file.
    const std::filesystem::path& file() const { return file_; }
    // Background checkpoints finished so far (diagnostics and tests).
    std::uint64_t backgroundCheckpoints() const;

private:
    void open(bool mayRecover);
    template <class ReadRow>
    void readValue(std::string_view key, ReadRow readRow) const;
    template <class BindValue>
    bool writeValue(std::string_view key, BindValue bindValue);
    static int onLogCommit(void* self, sqlite3* connection, const char* database, int logPages);

    std::filesystem::path file_;
    store::Connection connection_;
    store::Statement selectValue_;
    store::Statement upsertValue_;
    std::unique_ptr<store::StoreCheckpointer> checkpointer_;
    int nextCheckpointAtPages_ = 0;
};

}  // namespace engine
