/*
 * Keeps scores and the player's sign-in choice in an SQLite file. Constructing the store takes a
 * lock, then opens, checks and prepares the database, replacing a damaged file once. The other
 * methods each run one prepared statement through Query on that connection; the writers return
 * false on a database fault instead of throwing for a failed step.
 */
#include "engine/platform/leaderboard_store.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/platform/store_recovery.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 5000;
// Runs at each open, so both statements must be harmless on existing tables. A leaderboard may
// have many rows in scores, while the primary key of player is what the upsert in rememberSignIn
// conflicts on.
constexpr const char* kLayout =
    "CREATE TABLE IF NOT EXISTS scores(leaderboard TEXT NOT NULL, value INTEGER NOT NULL, reported TEXT NOT NULL);"
    "CREATE TABLE IF NOT EXISTS player(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;";

// One prepared use of a statement with text and integer parameters; finalised on scope exit.
class Query {
public:
    Query(sqlite3* connection, std::string_view sql) : statement_(store::prepare(connection, sql)) {}
    Query& text(int index, std::string_view value) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive this call. The
        // length is passed because a string_view may lack a terminating zero.
        sqlite3_bind_text(statement_.get(), index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Query& integer(int index, std::int64_t value) {
        sqlite3_bind_int64(statement_.get(), index, value);
        return *this;
    }
    // The next row (true) or the end (false); a fault is reported and ends the rows.
    bool step() {
        const int rc = sqlite3_step(statement_.get());
        // Both a row and the normal end count as success, so ok() tells a fault from an empty
        // result once step() has returned false.
        ok_ = rc == SQLITE_ROW || rc == SQLITE_DONE;
        return rc == SQLITE_ROW;
    }
    bool ok() const { return ok_; }
    sqlite3_stmt* get() const { return statement_.get(); }

private:
    store::Statement statement_;
    bool ok_ = true;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // SQLite gives a null pointer for a NULL value, from which a std::string must not be built.
    return text ? std::string(text) : std::string();
}

}  // namespace

LeaderboardStore::LeaderboardStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
    // Held until the constructor ends, so it also covers moving a damaged file aside and making
    // the new one.
    store::StoreOpenLock lock(file_, store::kOpenLockWait);
    open(true);
}

void LeaderboardStore::open(bool mayRecover) {
    try {
        connection_ = store::openConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kBusyTimeoutMs);
        // Checked before the layout is written; damage found here takes the same recovery path as
        // a failure raised by SQLite itself.
        if (store::queryText(connection_.get(), "PRAGMA quick_check") != "ok")
            throw store::SqliteFailure(SQLITE_CORRUPT, "integrity check failed");
        store::execute(connection_.get(), kLayout);
        store::queryText(connection_.get(), "PRAGMA journal_mode = WAL");
        store::execute(connection_.get(), "PRAGMA synchronous = NORMAL");
    } catch (const store::SqliteFailure& failure) {
        // The connection is closed before the file is moved, so it cannot go on using the old one.
        connection_.reset();
        if (!mayRecover || !failure.meansDamagedFile()) throw;
        const std::filesystem::path keptAs = store::moveDamagedStoreAside(file_);
        std::fprintf(stderr, "game services: %s could not be read (%s); kept it as %s and started a fresh one\n",
                     file_.c_str(), failure.what(), keptAs.c_str());
        // Passing false limits recovery to one try: if the fresh file fails too, the exception
        // reaches the constructor's caller.
        open(false);
    }
}

std::optional<bool> LeaderboardStore::signInChoice() {
    Query query(connection_.get(), "SELECT value FROM player WHERE key = 'signIn'");
    // No stored choice and a failed read both give nullopt.
    if (!query.step()) return std::nullopt;
    return sqlite3_column_int64(query.get(), 0) > 0;
}

bool LeaderboardStore::rememberSignIn(bool accepted) {
    Query query(connection_.get(),
                "INSERT INTO player(key, value) VALUES('signIn', ?1) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    query.integer(1, accepted ? 1 : 0).step();
    return query.ok();
}

bool LeaderboardStore::report(std::string_view leaderboard, std::int64_t value, std::string_view date) {
    // A score is stored only when it beats all earlier ones on its board. With 500 stored, 500 or
    // 300 adds no row but still returns true, as nothing failed; 700 adds one.
    Query query(connection_.get(),
                "INSERT INTO scores(leaderboard, value, reported) SELECT ?1, ?2, ?3 "
                "WHERE NOT EXISTS (SELECT 1 FROM scores WHERE leaderboard = ?1 AND value >= ?2)");
    query.text(1, leaderboard).integer(2, value).text(3, date).step();
    return query.ok();
}

std::vector<LeaderboardStore::Entry> LeaderboardStore::best(std::string_view leaderboard, int count) {
    Query query(connection_.get(),
                "SELECT value, reported FROM scores WHERE leaderboard = ?1 ORDER BY value DESC, rowid LIMIT ?2");
    // SQLite treats a negative LIMIT as no limit, so a negative count returns all rows; 0 returns
    // none.
    query.text(1, leaderboard).integer(2, count);
    std::vector<Entry> entries;
    while (query.step()) entries.push_back({sqlite3_column_int64(query.get(), 0), columnText(query.get(), 1)});
    return entries;
}

}  // namespace engine
