/*
 * Wraps the SQLite C interface so that handles have owners and failed calls become SqliteFailure
 * exceptions, thrown through fail. Connections come from openConnection and statements from
 * prepare, which the one-row queries also use. A statement that is kept for reuse is put back in
 * its starting state by StatementUse.
 */
#include "engine/platform/store_sqlite.h"

#include <sqlite3.h>

namespace engine::store {

SqliteFailure::SqliteFailure(int code, const std::string& message) : PreferenceStoreError(message), code_(code) {}

// The low byte of an extended code is its primary code: SQLITE_CORRUPT_VTAB, 267, gives 267 & 0xff
// = 11, which is SQLITE_CORRUPT.
bool SqliteFailure::meansDamagedFile() const {
    const int primary = code_ & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The v2 close accepts statements that are still open and puts off the real close until the last
// is finalized.
void ConnectionCloser::operator()(sqlite3* connection) const {
    sqlite3_close_v2(connection);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

// Never returns. The message is copied before unwinding can close the connection; without a
// handle, the code's general text is used.
void fail(sqlite3* connection, int code, std::string_view doing) {
    std::string message(doing);
    message += ": ";
    message += connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(code);
    throw SqliteFailure(code, message);
}

Connection openConnection(const std::filesystem::path& file, int flags, int busyTimeoutMs) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    Connection connection(raw);  // a failed open still hands back a handle that must be closed
    if (rc != SQLITE_OK) {
        fail(raw, rc, "cannot open " + file.string());
    }
    // From here on calls return extended codes, so comparisons with a primary code must mask the
    // low byte first.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return connection;
}

Statement prepare(sqlite3* connection, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    // The length is passed because a string_view need not end in a zero byte.
    const int rc = sqlite3_prepare_v3(connection, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                      &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) {
        fail(connection, rc, "cannot prepare a store query");
    }
    return statement;
}

void execute(sqlite3* connection, const char* sql) {
    const int rc = sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        fail(connection, rc, std::string("cannot run \"") + sql + "\"");
    }
}

namespace {

// Steps a one-row query and hands its first column to `read`.
template <class Read>
auto querySingle(sqlite3* connection, const char* sql, Read read) {
    Statement statement = prepare(connection, sql);
    const int rc = sqlite3_step(statement.get());
    if (rc != SQLITE_ROW) {
        // SQLITE_DONE is no error code, so a query without rows is reported as SQLITE_ERROR.
        fail(connection, rc == SQLITE_DONE ? SQLITE_ERROR : rc, std::string("no answer to \"") + sql + "\"");
    }
    return read(statement.get());
}

}  // namespace

long long queryInteger(sqlite3* connection, const char* sql) {
    return querySingle(connection, sql, [](sqlite3_stmt* row) { return sqlite3_column_int64(row, 0); });
}

std::string queryText(sqlite3* connection, const char* sql) {
    return querySingle(connection, sql, [](sqlite3_stmt* row) {
        // SQLite owns this text only until the statement is finalized, so it is copied here; a
        // NULL column becomes an empty string.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        return std::string(text != nullptr ? text : "");
    });
}

// A statement left unreset after a row keeps its read open, which can hold back checkpoints.
// Resetting keeps the bindings, so they are cleared separately.
StatementUse::~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

}  // namespace engine::store
