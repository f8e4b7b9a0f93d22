#pragma once

// Thin owning wrappers over the SQLite C API for the preference store. Only forward
// declarations here, so that including the store does not pull in sqlite3.h.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/store_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

// A failed SQLite call; keeps the primary result code so that a damaged file can be told
// apart from a folder that cannot be written.
class SqliteFailure : public PreferenceStoreError {
public:
    SqliteFailure(int code, const std::string& message);
    // Primary SQLite result code (SQLITE_CORRUPT, SQLITE_NOTADB, ...).
    int code() const { return code_; }
    // True when the code says the file's content is unreadable rather than the file unreachable.
    bool meansDamagedFile() const;

private:
    int code_;
};

// Closes a connection (lazily, once its statements are gone).
struct ConnectionCloser {
    void operator()(sqlite3* connection) const;
};
// Finalizes a prepared statement.
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

// An open database connection, closed on destruction.
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;
// A prepared statement, finalized on destruction.
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Opens the file with the given SQLITE_OPEN_* flags and a busy timeout; throws SqliteFailure.
Connection openConnection(const std::filesystem::path& file, int flags, int busyTimeoutMs);
// Compiles one statement meant to be reused for the connection's whole life; throws SqliteFailure.
Statement prepare(sqlite3* connection, std::string_view sql);
// Runs statements that return no rows; throws SqliteFailure.
void execute(sqlite3* connection, const char* sql);
// Runs a statement that returns one integer (a pragma, a count); throws SqliteFailure.
long long queryInteger(sqlite3* connection, const char* sql);
// Runs a statement that returns one text value; throws SqliteFailure.
std::string queryText(sqlite3* connection, const char* sql);
// Throws SqliteFailure for `code`, with the connection's message and what was being done.
[[noreturn]] void fail(sqlite3* connection, int code, std::string_view doing);

// Resets a reused statement when leaving scope, so that no read snapshot stays open
// (an open snapshot would keep checkpoints from finishing).
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace engine::store
