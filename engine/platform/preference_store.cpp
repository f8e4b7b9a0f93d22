#include "engine/platform/preference_store.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>

#include "engine/platform/store_checkpointer.h"
#include "engine/platform/store_recovery.h"

namespace engine {

namespace {

// Marks the file as ours ("TWAY") so that another program's database is not taken for a store.
constexpr long long kApplicationId = 0x54574159;
constexpr long long kLayoutVersion = 1;
// Another process writing holds the lock for microseconds; this only bounds a stuck one.
constexpr int kBusyTimeoutMs = 5000;
// Log size (pages) that asks for a background checkpoint; SQLite's own default.
constexpr int kCheckpointPages = 1000;

// The value column has no declared type, so SQLite keeps each value's own storage class
// (INTEGER, REAL, TEXT) and a read can tell which type was written.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";
constexpr std::string_view kSelectValue = "SELECT value FROM prefs WHERE key = ?1";
constexpr std::string_view kUpsertValue =
    "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
    if (text.size() > static_cast<std::size_t>(INT_MAX)) {
        return SQLITE_TOOBIG;
    }
    // SQLITE_STATIC: the text outlives the statement's use, which ends before we return.
    return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// The reason as one short line: SQLite's integrity report spans many.
std::string oneLine(std::string text) {
    constexpr std::size_t kMaxLength = 200;
    for (char& c : text) {
        c = (c == '\n' || c == '\r') ? ' ' : c;
    }
    if (text.size() > kMaxLength) {
        text.resize(kMaxLength);
        text += "...";
    }
    return text;
}

void reportFailure(sqlite3* connection, const char* doing, std::string_view key) {
    std::fprintf(stderr, "preference store: cannot %s \"%.*s\": %s\n", doing, static_cast<int>(key.size()), key.data(),
                 sqlite3_errmsg(connection));
}

bool isEmptyDatabase(sqlite3* connection) {
    return store::queryInteger(connection, "PRAGMA application_id") == 0 &&
           store::queryInteger(connection, "PRAGMA user_version") == 0 &&
           store::queryInteger(connection, "SELECT count(*) FROM sqlite_schema") == 0;
}

void switchToWriteAheadLog(sqlite3* connection) {
    if (store::queryText(connection, "PRAGMA journal_mode = WAL") != "wal") {
        throw PreferenceStoreError("the store cannot use a write-ahead log here");
    }
}

void createLayout(sqlite3* connection) {
    switchToWriteAheadLog(connection);
    store::execute(connection, "BEGIN IMMEDIATE");
    // Checked again inside the transaction: another program may have made it meanwhile.
    if (isEmptyDatabase(connection)) {
        store::execute(connection, kCreateTable);
        const std::string marks = "PRAGMA application_id = " + std::to_string(kApplicationId) +
                                  "; PRAGMA user_version = " + std::to_string(kLayoutVersion);
        store::execute(connection, marks.c_str());
    }
    store::execute(connection, "COMMIT");
}

// Returns why the open file cannot serve as a store, or "" when it can (creating the layout
// in an empty file). Throws SqliteFailure for unreadable content and for faults of access.
std::string checkOrCreateLayout(sqlite3* connection) {
    if (isEmptyDatabase(connection)) {
        createLayout(connection);
        return {};
    }
    const long long applicationId = store::queryInteger(connection, "PRAGMA application_id");
    const long long version = store::queryInteger(connection, "PRAGMA user_version");
    if (applicationId != kApplicationId || version != kLayoutVersion) {
        return "not a preference store of this layout (application id " + std::to_string(applicationId) + ", version " +
               std::to_string(version) + ")";
    }
    const std::string check = store::queryText(connection, "PRAGMA quick_check");
    if (check != "ok") {
        return "integrity check failed: " + check;
    }
    switchToWriteAheadLog(connection);
    return {};
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : file_(folder / kFileName) {
    store::StoreOpenLock lock(file_);
    open(true);
}

PreferenceStore::~PreferenceStore() {
    // The checkpointer's connection goes first, so that the main one closes last and folds
    // the log into the file.
    checkpointer_.reset();
}

std::uint64_t PreferenceStore::backgroundCheckpoints() const {
    return checkpointer_ ? checkpointer_->completedCount() : 0;
}

void PreferenceStore::open(bool mayRecover) {
    std::string damage;
    try {
        connection_ = store::openConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kBusyTimeoutMs);
        // Until the file is known good, closing must not write a log into it.
        sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        damage = checkOrCreateLayout(connection_.get());
        if (damage.empty()) {
            try {
                selectValue_ = store::prepare(connection_.get(), kSelectValue);
                upsertValue_ = store::prepare(connection_.get(), kUpsertValue);
            } catch (const store::SqliteFailure& failure) {
                if ((failure.code() & 0xff) != SQLITE_ERROR) {
                    throw;
                }
                damage = std::string("its tables do not match: ") + failure.what();
            }
        }
    } catch (const store::SqliteFailure& failure) {
        if (!failure.meansDamagedFile()) {
            throw;
        }
        damage = failure.what();
    }

    if (!damage.empty()) {
        selectValue_.reset();
        upsertValue_.reset();
        connection_.reset();
        if (!mayRecover) {
            throw PreferenceStoreError("a fresh store at " + file_.string() + " cannot be read either: " + damage);
        }
        const std::filesystem::path keptAs = store::moveDamagedStoreAside(file_);
        std::fprintf(stderr,
                     "preference store: %s could not be read (%s); kept it as %s and started a "
                     "fresh store\n",
                     file_.c_str(), oneLine(damage).c_str(), keptAs.c_str());
        open(false);
        return;
    }

    sqlite3* connection = connection_.get();
    sqlite3_db_config(connection, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // With a write-ahead log, NORMAL puts each commit in the log without a sync: it survives a
    // crash of the process (not of the machine) and costs microseconds.
    store::execute(connection, "PRAGMA synchronous = NORMAL");
    checkpointer_ = std::make_unique<store::StoreCheckpointer>(file_);
    nextCheckpointAtPages_ = kCheckpointPages;
    // Replaces SQLite's automatic checkpoint, which would run on this (the frame) thread.
    sqlite3_wal_hook(connection, &PreferenceStore::onLogCommit, this);
}

int PreferenceStore::onLogCommit(void* self, sqlite3*, const char*, int logPages) {
    auto& store = *static_cast<PreferenceStore*>(self);
    if (logPages >= store.nextCheckpointAtPages_) {
        store.checkpointer_->request();
        // A log that cannot restart (a reader holds it) asks again only after it grew as much again.
        store.nextCheckpointAtPages_ = logPages + kCheckpointPages;
    } else if (logPages < kCheckpointPages) {
        store.nextCheckpointAtPages_ = kCheckpointPages;
    }
    return SQLITE_OK;
}

template <class ReadRow>
void PreferenceStore::readValue(std::string_view key, ReadRow readRow) const {
    sqlite3_stmt* statement = selectValue_.get();
    store::StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    if (rc == SQLITE_ROW) {
        readRow(statement);
    } else if (rc != SQLITE_DONE) {
        reportFailure(connection_.get(), "read", key);
    }
}

template <class BindValue>
bool PreferenceStore::writeValue(std::string_view key, BindValue bindValue) {
    sqlite3_stmt* statement = upsertValue_.get();
    store::StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) {
        rc = bindValue(statement);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
    }
    if (rc != SQLITE_DONE) {
        reportFailure(connection_.get(), "write", key);
        return false;
    }
    return true;
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    int result = defaultValue;
    readValue(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_INTEGER) {
            return;
        }
        const sqlite3_int64 stored = sqlite3_column_int64(row, 0);
        if (stored >= INT_MIN && stored <= INT_MAX) {
            result = static_cast<int>(stored);
        }
    });
    return result;
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    float result = defaultValue;
    readValue(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) == SQLITE_FLOAT) {
            result = static_cast<float>(sqlite3_column_double(row, 0));
        }
    });
    return result;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::string result(defaultValue);
    readValue(key, [&](sqlite3_stmt* row) {
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        result.assign(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    });
    return result;
}

bool PreferenceStore::hasKey(std::string_view key) const {
    bool found = false;
    readValue(key, [&](sqlite3_stmt*) { found = true; });
    return found;
}

bool PreferenceStore::setInt(std::string_view key, int value) {
    return writeValue(key, [value](sqlite3_stmt* statement) { return sqlite3_bind_int64(statement, 2, value); });
}

bool PreferenceStore::setFloat(std::string_view key, float value) {
    return writeValue(key, [value](sqlite3_stmt* statement) {
        return sqlite3_bind_double(statement, 2, static_cast<double>(value));
    });
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) {
    return writeValue(key, [value](sqlite3_stmt* statement) { return bindText(statement, 2, value); });
}

}  // namespace engine
