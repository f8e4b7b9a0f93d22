#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/store_merge.h"
#include "engine/platform/store_sqlite.h"
#include "engine/platform/stored_value.h"

namespace engine::store {

// The store's one table as seen through one connection: reads and writes of single keys with
// statements prepared once. Results are SQLite codes; nothing here prints.
class StoreTable {
public:
    // Prepares the statements; throws SqliteFailure when the table does not match.
    explicit StoreTable(sqlite3* connection);

    sqlite3* connection() const { return connection_; }
    // SQLITE_OK with the key's value (nothing when absent) and whether a row exists, or the
    // failing code.
    int read(std::string_view key, StoredValue& value, bool& found) const;
    // SQLITE_OK once the key holds value, or the failing code.
    int write(std::string_view key, const StoredValue& value);
    // Reads the key, applies the update and writes the result into `result`; meant to run
    // inside a transaction that holds the write lock, so that nothing comes in between.
    int apply(const StoreUpdate& update, StoredValue& result);
    // Tests: a write of a key for which `fails` returns true fails as an I/O error would.
    void setWriteFault(std::function<bool(std::string_view key)> fails) { writeFault_ = std::move(fails); }

private:
    sqlite3* connection_;
    std::function<bool(std::string_view key)> writeFault_;
    Statement select_;
    Statement upsert_;
};

// The value in a result column, with its own storage class.
StoredValue columnValue(sqlite3_stmt* row, int column);

// Runs BEGIN IMMEDIATE, COMMIT or ROLLBACK; the SQLite code.
int beginWrite(sqlite3* connection);
int commit(sqlite3* connection);
void rollback(sqlite3* connection);
// True for the codes that mean "another connection holds the lock; try again later".
bool isBusy(int code);
// How long the connection waits for another connection's lock, in polls of a quarter of a
// millisecond (SQLite's own waits grow to 100 ms and miss the gaps between another's writes).
void setLockWait(sqlite3* connection, std::chrono::microseconds total);

}  // namespace engine::store
