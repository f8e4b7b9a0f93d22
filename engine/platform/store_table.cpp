/*
 * Reads and upserts single rows of the prefs table through two reused statements, translating
 * between StoredValue and SQLite's storage classes. An update runs as read, merge, write, and
 * belongs between beginWrite() and commit(), with rollback() when a step fails. Outcomes come back
 * as SQLite codes, so a caller can tell a held lock from other failures with isBusy().
 */
#include "engine/platform/store_table.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <thread>

namespace engine::store {

namespace {

constexpr std::string_view kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsertValue =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // SQLite takes the length as an int. A larger size could turn negative in the cast, which
    // would mean reading up to a terminator that a string_view need not have.
    if (text.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // SQLITE_STATIC: the text outlives the statement's use, which ends before we return.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

int bindValue(sqlite3_stmt* statement, int index, const StoredValue& value) {
    if (const auto* integer = std::get_if<std::int64_t>(&value)) return sqlite3_bind_int64(statement, index, *integer);
    if (const auto* real = std::get_if<double>(&value)) return sqlite3_bind_double(statement, index, *real);
    if (const auto* text = std::get_if<std::string>(&value)) return bindText(statement, index, *text);
    if (const auto* blob = std::get_if<StoredBlob>(&value)) {
        if (blob->bytes.size() > static_cast<std::size_t>(INT_MAX)) return SQLITE_TOOBIG;
        return sqlite3_bind_blob(statement, index, blob->bytes.data(), static_cast<int>(blob->bytes.size()), SQLITE_STATIC);
    }
    return sqlite3_bind_null(statement, index);
}

}  // namespace

StoredValue columnValue(sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_INTEGER: return static_cast<std::int64_t>(sqlite3_column_int64(row, column));
        case SQLITE_FLOAT: return sqlite3_column_double(row, column);
        case SQLITE_TEXT: {
            // The text is fetched before its length, since fetching may convert it and change the
            // byte count. Passing the length keeps embedded zero bytes.
            const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
            return bytes != nullptr ? std::string(bytes, size) : std::string();
        }
        case SQLITE_BLOB: {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(row, column));
            return StoredBlob{bytes != nullptr ? std::string(bytes, size) : std::string()};
        }
        default: return std::monostate{};
    }
}

StoreTable::StoreTable(sqlite3* connection)
    : connection_(connection), select_(prepare(connection, kSelectValue)), upsert_(prepare(connection, kUpsertValue)) {}

int StoreTable::read(std::string_view key, StoredValue& value, bool& found) const {
    sqlite3_stmt* statement = select_.get();
    StatementUse use(statement);
    value = std::monostate{};
    found = false;
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        value = columnValue(statement, 0);
        found = true;
        return SQLITE_OK;
    }
    // SQLITE_DONE without a row means the key is absent: success, with found still false. A stored
    // NULL gives found true and an empty value.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int StoreTable::write(std::string_view key, const StoredValue& value) {
    if (writeFault_ && writeFault_(key)) return SQLITE_IOERR_WRITE;
    sqlite3_stmt* statement = upsert_.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = bindValue(statement, 2, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int StoreTable::apply(const StoreUpdate& update, StoredValue& result) {
    StoredValue stored;
    bool found = false;
    const int rc = read(update.key, stored, found);
    if (rc != SQLITE_OK) return rc;
    result = update.merge.applyTo(stored);
    return write(update.key, result);
}

// IMMEDIATE takes the write lock up front, so a busy store shows here and not between apply()'s
// read and its write.
int beginWrite(sqlite3* connection) { return sqlite3_exec(connection, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); }

int commit(sqlite3* connection) { return sqlite3_exec(connection, "COMMIT", nullptr, nullptr, nullptr); }

void rollback(sqlite3* connection) {
    // Autocommit is off only inside a transaction. If BEGIN failed, or SQLite has already rolled
    // back by itself, ROLLBACK would just be an error.
    if (sqlite3_get_autocommit(connection) == 0) sqlite3_exec(connection, "ROLLBACK", nullptr, nullptr, nullptr);
}

namespace {

constexpr auto kLockPoll = std::chrono::microseconds(250);

int pollForLock(void* totalMicroseconds, int attempts) {
    const auto total = static_cast<long long>(reinterpret_cast<std::intptr_t>(totalMicroseconds));
    // With a total of 100000 microseconds, attempts 0 to 399 each sleep 250 and attempt 400 gives
    // up, since 400 * 250 reaches the total. A positive total below 250 sleeps once, for just that
    // long.
    if (static_cast<long long>(attempts) * kLockPoll.count() >= total) return 0;
    std::this_thread::sleep_for(std::min<std::chrono::microseconds>(kLockPoll, std::chrono::microseconds(total)));
    return 1;
}

}  // namespace

// The total travels inside the pointer argument itself, so nothing has to outlive this call. A
// connection has one busy handler: this replaces any busy timeout set before.
void setLockWait(sqlite3* connection, std::chrono::microseconds total) {
    sqlite3_busy_handler(connection, &pollForLock, reinterpret_cast<void*>(static_cast<std::intptr_t>(total.count())));
}

bool isBusy(int code) {
    // The low byte is the primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 5, which is SQLITE_BUSY.
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace engine::store
