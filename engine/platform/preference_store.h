#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/store_error.h"
#include "engine/platform/store_fault_report.h"
#include "engine/platform/store_sqlite.h"
#include "engine/platform/store_table.h"
#include "engine/platform/store_transaction.h"
#include "engine/platform/stored_value.h"

namespace engine {

namespace store {
class StoreCheckpointer;
class StoreWriter;
}

// The persistent key-value preferences: one SQLite file in the data folder, values typed as
// int, float or text. A number reads as that number whichever kind it was stored as (an int
// written as a float, digits written as text); a key that was never written, or holds no
// number where one is asked for, returns the caller's default. Every set is on disk in the
// write-ahead log when it returns, so it survives the process being killed; nothing is ever
// deleted. Several stores, in this or other processes, may use the same folder at once: a
// write never waits for another's lock on the calling thread (it is finished in the background
// and reads see it at once), and update() merges with what the others wrote meanwhile.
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
    // Opens the store with the open lock waited for at most `lockWait` (tests).
    PreferenceStore(const std::filesystem::path& folder, std::chrono::milliseconds lockWait);
    // A store that keeps its values in memory only, for playing when the data folder cannot
    // be written; saving() tells it apart.
    static std::unique_ptr<PreferenceStore> unsaved();
    // An unsaved store holding what the store file in `folder` holds, for a folder that cannot
    // be written (read-only, full): the game plays with the saved progress and saves nothing.
    // No file there gives an empty one; throws PreferenceStoreError when the file cannot be read.
    static std::unique_ptr<PreferenceStore> unsavedCopyOf(const std::filesystem::path& folder);
    // A store for a folder whose store file another program keeps locked even against reading:
    // values live in memory (starting empty) and every write is also queued for the file, written
    // in the background once the lock goes, or kept beside it at the end for the next start.
    // Transactions answer Busy, since nothing can be checked against the file.
    static std::unique_ptr<PreferenceStore> waitingForLock(const std::filesystem::path& folder);
    // Finishes writes still waiting for a lock (for a bounded time), then closes the store; the
    // last connection to close folds the log into the file.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The value under key as stored (nothing when absent).
    StoredValue get(std::string_view key) const;
    // The int under key (a float or numeric text rounded to the nearest); the default when
    // absent, not a number, or outside int range.
    int getInt(std::string_view key, int defaultValue) const;
    // The float under key (an int or numeric text converted); the default when absent or not
    // a number.
    float getFloat(std::string_view key, float defaultValue) const;
    // The text under key; the default when absent or stored as another type.
    std::string getString(std::string_view key, std::string_view defaultValue) const;
    // True when a value of any type was ever written under key.
    bool hasKey(std::string_view key) const;

    // Each set replaces the key's value and type and is durable when it returns true, or, when
    // another connection held the lock, queued for the background and read back at once; on
    // false (disk full) a line went to standard error and the old value remains.
    // Ints are kept as 64-bit integers.
    bool setInt(std::string_view key, int value);
    // A NaN is kept as an empty value, so it reads back as the default.
    bool setFloat(std::string_view key, float value);
    // Text may hold any bytes, zero bytes included.
    bool setString(std::string_view key, std::string_view value);

    // Replaces the key's value by the merge of it with the stored value, in one transaction, so
    // that what another store wrote meanwhile is merged, not overwritten. Returns the value the
    // key holds now, or nullopt when the write failed (a line went to standard error).
    std::optional<StoredValue> update(std::string_view key, StoreMerge merge);

    // Runs body in one transaction that holds the write lock, so that what it reads is what it
    // changes: when body returns true its writes are committed together with full
    // synchronisation (they survive a power loss, not only a process kill), otherwise, or when
    // any of them fails, nothing changes. Waits a little for another connection's lock, then
    // answers Busy; it never goes to the background, since the caller needs the answer now.
    TransactionResult transact(const std::function<bool(StoreTransaction&)>& body);

    // Tests: writes of the keys for which `fails` returns true fail as an I/O error would.
    void setWriteFault(std::function<bool(std::string_view key)> fails);

    // False for a store that only lives in memory.
    bool saving() const { return saving_; }
    // True for a store made by waitingForLock() whose file has not been reached yet.
    bool waitingForFile() const;
    // Writes waiting for another connection's lock (diagnostics and tests).
    std::size_t pendingWrites() const;
    // Writes that failed since the store opened.
    std::uint64_t failedWrites() const { return faults_.failureCount(); }
    // Full path of the store file (empty for an unsaved store).
    const std::filesystem::path& file() const { return file_; }
    // Background checkpoints finished so far (diagnostics and tests).
    std::uint64_t backgroundCheckpoints() const;

private:
    PreferenceStore() = default;
    void open(bool mayRecover);
    // Adds the writes kept beside the store by an earlier run that could not save them.
    void mergeKeptWrites();
    bool set(std::string_view key, StoredValue value);
    // Reads on the main connection, queued writes applied; found tells whether a row exists.
    StoredValue read(std::string_view key, bool& found) const;
    static int onLogCommit(void* self, sqlite3* connection, const char* database, int logPages);

    std::filesystem::path file_;
    bool saving_ = true;
    bool waiting_ = false;  // made by waitingForLock(): the table is in memory
    store::Connection connection_;
    std::unique_ptr<store::StoreTable> table_;
    std::unique_ptr<store::StoreCheckpointer> checkpointer_;
    // Declared after the table and the fault report it uses, so that it finishes first.
    mutable store::StoreFaultReport faults_;
    std::unique_ptr<store::StoreWriter> writer_;
    int nextCheckpointAtPages_ = 0;
};

}  // namespace engine
