#include "engine/platform/preference_store.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>

#include "engine/platform/store_checkpointer.h"
#include "engine/platform/store_kept_writes.h"
#include "engine/platform/store_recovery.h"
#include "engine/platform/store_snapshot.h"
#include "engine/platform/store_writer.h"

namespace engine {

namespace {

// Marks the file as ours ("TWAY") so that another program's database is not taken for a store.
constexpr long long kApplicationId = 0x54574159;
constexpr long long kLayoutVersion = 1;
// Opening may wait for another program's lock as long as this.
constexpr int kOpenBusyTimeoutMs = 5000;
// Afterwards the frame thread waits at most this for another connection's lock; a write that
// would wait longer is finished by the background writer.
constexpr auto kFrameLockWait = std::chrono::microseconds(500);
// A transaction (a purchase, tapped once) may wait this long for another connection's lock: far
// longer than another instance's writes take, short enough not to be felt.
constexpr auto kTransactionLockWait = std::chrono::milliseconds(250);
// Log size (pages) that asks for a background checkpoint; SQLite's own default.
constexpr int kCheckpointPages = 1000;

// The value column has no declared type, so SQLite keeps each value's own storage class
// (INTEGER, REAL, TEXT) and a read can tell which type was written.
constexpr const char* kCreateTable = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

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

PreferenceStore::PreferenceStore(const std::filesystem::path& folder) : PreferenceStore(folder, store::kOpenLockWait) {}

PreferenceStore::PreferenceStore(const std::filesystem::path& folder, std::chrono::milliseconds lockWait)
    : file_(folder / kFileName) {
    std::error_code ignored;
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file_, ignored));
    try {
        store::StoreOpenLock lock(file_, lockWait);
        open(true);
    } catch (...) {
        // A store that could not even be started (a full disk) leaves no empty file behind that
        // would pass for one the next time.
        writer_.reset();
        checkpointer_.reset();
        table_.reset();
        connection_.reset();
        if (!existed) store::removeEmptyStore(file_);
        throw;
    }
}

std::unique_ptr<PreferenceStore> PreferenceStore::unsaved() {
    std::unique_ptr<PreferenceStore> store(new PreferenceStore());
    store->saving_ = false;
    store->connection_ = store::openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kOpenBusyTimeoutMs);
    store::execute(store->connection_.get(), kCreateTable);
    store->table_ = std::make_unique<store::StoreTable>(store->connection_.get());
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::unsavedCopyOf(const std::filesystem::path& folder) {
    std::unique_ptr<PreferenceStore> store = unsaved();
    const std::filesystem::path file = folder / kFileName;
    std::error_code ignored;
    if (!std::filesystem::exists(file, ignored)) return store;
    for (const auto& [key, value] : store::readStoreSnapshot(file))
        if (const int rc = store->table_->write(key, value); rc != SQLITE_OK)
            store::fail(store->connection_.get(), rc, "cannot copy the saved progress");
    return store;
}

std::unique_ptr<PreferenceStore> PreferenceStore::waitingForLock(const std::filesystem::path& folder) {
    std::unique_ptr<PreferenceStore> store = unsaved();
    store->saving_ = true;
    store->waiting_ = true;
    store->file_ = folder / kFileName;
    store->writer_ = std::make_unique<store::StoreWriter>(store->file_, store->faults_, store::StoreWriter::ConnectLater{});
    return store;
}

bool PreferenceStore::waitingForFile() const { return waiting_ && writer_ && !writer_->connected(); }

void PreferenceStore::mergeKeptWrites() {
    sqlite3* connection = connection_.get();
    for (const store::KeptWrites& kept : store::findKeptWrites(file_)) {
        // The file's name is stored with its writes in one transaction: should the program end
        // before the file is gone, the next start finds the name and does not add them twice.
        const std::string addedKey = "KeptWritesAdded " + kept.file.filename().string();
        int rc = store::beginWrite(connection);
        StoredValue result;
        bool found = false;
        if (rc == SQLITE_OK) rc = table_->read(addedKey, result, found);
        if (!found) {
            for (const StoreUpdate& update : kept.updates)
                if (rc == SQLITE_OK) rc = table_->apply(update, result);
            if (rc == SQLITE_OK) rc = table_->apply({addedKey, StoreMerge::replace(std::int64_t{1})}, result);
        }
        if (rc == SQLITE_OK) rc = store::commit(connection);
        if (rc != SQLITE_OK) {
            std::fprintf(stderr, "preference store: cannot add the writes kept in %s yet (%s); trying again at the next start\n",
                         kept.file.c_str(), sqlite3_errmsg(connection));
            store::rollback(connection);
            continue;
        }
        std::error_code ignored;
        std::filesystem::remove(kept.file, ignored);
        if (!found)
            std::fprintf(stderr, "preference store: added %zu writes that an earlier run kept in %s\n", kept.updates.size(),
                         kept.file.c_str());
    }
}

PreferenceStore::~PreferenceStore() {
    // The writer finishes its queue first; then the checkpointer's connection goes, so that the
    // main one closes last and folds the log into the file.
    writer_.reset();
    checkpointer_.reset();
}

std::uint64_t PreferenceStore::backgroundCheckpoints() const {
    return checkpointer_ ? checkpointer_->completedCount() : 0;
}

std::size_t PreferenceStore::pendingWrites() const { return writer_ ? writer_->pendingCount() : 0; }

void PreferenceStore::open(bool mayRecover) {
    std::string damage;
    try {
        connection_ = store::openConnection(file_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, kOpenBusyTimeoutMs);
        // Until the file is known good, closing must not write a log into it.
        sqlite3_db_config(connection_.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        damage = checkOrCreateLayout(connection_.get());
        if (damage.empty()) {
            try {
                table_ = std::make_unique<store::StoreTable>(connection_.get());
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
        table_.reset();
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
    writer_ = std::make_unique<store::StoreWriter>(file_, faults_);
    mergeKeptWrites();
    nextCheckpointAtPages_ = kCheckpointPages;
    // Replaces SQLite's automatic checkpoint, which would run on this (the frame) thread.
    sqlite3_wal_hook(connection, &PreferenceStore::onLogCommit, this);
    store::setLockWait(connection, kFrameLockWait);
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

StoredValue PreferenceStore::read(std::string_view key, bool& found) const {
    StoredValue value;
    // A waiting store's own table has every write already; its queue is only for the file.
    const int rc = writer_ && !waiting_ ? writer_->readThrough(*table_, key, value, found) : table_->read(key, value, found);
    if (rc != SQLITE_OK) faults_.failed("read", key, sqlite3_errmsg(connection_.get()));
    return value;
}

StoredValue PreferenceStore::get(std::string_view key) const {
    bool found = false;
    return read(key, found);
}

int PreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return storedInt(get(key)).value_or(defaultValue);
}

float PreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    const std::optional<double> number = storedNumber(get(key));
    return number ? static_cast<float>(*number) : defaultValue;
}

std::string PreferenceStore::getString(std::string_view key, std::string_view defaultValue) const {
    StoredValue value = get(key);
    if (auto* text = std::get_if<std::string>(&value)) return std::move(*text);
    return std::string(defaultValue);
}

bool PreferenceStore::hasKey(std::string_view key) const {
    bool found = false;
    read(key, found);
    return found;
}

std::optional<StoredValue> PreferenceStore::update(std::string_view key, StoreMerge merge) {
    StoreUpdate change{std::string(key), std::move(merge)};
    if (waiting_) {
        StoredValue result;
        if (const int rc = table_->apply(change, result); rc != SQLITE_OK) {
            faults_.failed("write", key, sqlite3_errmsg(connection_.get()));
            return std::nullopt;
        }
        writer_->enqueue(std::move(change));
        return result;
    }
    const auto queue = [&] {
        writer_->enqueue(std::move(change));
        return get(key);
    };
    // Once a write waits in the queue, later ones queue behind it to keep their order.
    if (writer_ && writer_->pendingCount() > 0) return queue();
    sqlite3* connection = connection_.get();
    StoredValue result;
    int rc = store::beginWrite(connection);
    if (rc == SQLITE_OK) rc = table_->apply(change, result);
    if (rc == SQLITE_OK) rc = store::commit(connection);
    if (rc == SQLITE_OK) {
        faults_.succeeded();
        return result;
    }
    const std::string reason = sqlite3_errmsg(connection);
    store::rollback(connection);
    if (store::isBusy(rc) && writer_) return queue();
    faults_.failed("write", key, reason);
    return std::nullopt;
}

TransactionResult PreferenceStore::transact(const std::function<bool(StoreTransaction&)>& body) {
    // Queued writes are waiting for the lock and were read through; writing past them would
    // count them twice or reorder them.
    if (waiting_ || (writer_ && writer_->pendingCount() > 0))
        return {TransactionOutcome::Busy, "earlier writes are still waiting for another program's lock"};
    sqlite3* connection = connection_.get();
    store::setLockWait(connection, kTransactionLockWait);
    store::execute(connection, "PRAGMA synchronous = FULL");
    // However the body ends (an exception included), the connection goes back to plain writes.
    struct BackToPlainWrites {
        sqlite3* connection;
        ~BackToPlainWrites() {
            store::rollback(connection);
            sqlite3_exec(connection, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
            store::setLockWait(connection, kFrameLockWait);
        }
    } backToPlainWrites{connection};
    TransactionResult result;
    std::string keys = "a transaction";  // named by its keys once it has any
    int rc = store::beginWrite(connection);
    if (rc == SQLITE_OK) {
        StoreTransaction transaction(*table_);
        const bool wanted = body(transaction);
        if (!transaction.readFailure().empty()) {
            result = {TransactionOutcome::Failed, transaction.readFailure()};
        } else if (!wanted) {
            result.outcome = TransactionOutcome::Declined;
        } else {
            for (std::size_t i = 0; i < transaction.writes().size(); ++i)
                keys = (i == 0 ? "" : keys + ", ") + transaction.writes()[i].first;
            for (const auto& [key, value] : transaction.writes())
                if (rc = table_->write(key, value); rc != SQLITE_OK) break;
            if (rc == SQLITE_OK) rc = store::commit(connection);
            if (rc == SQLITE_OK) result.outcome = TransactionOutcome::Committed;
        }
    }
    if (rc != SQLITE_OK) {
        // A failure of the table's own (its fault hook) leaves no message on the connection.
        const bool connectionSaysWhy = sqlite3_extended_errcode(connection) == rc;
        result = {store::isBusy(rc) ? TransactionOutcome::Busy : TransactionOutcome::Failed,
                  connectionSaysWhy ? sqlite3_errmsg(connection) : sqlite3_errstr(rc)};
    }
    if (result.outcome == TransactionOutcome::Committed) faults_.succeeded();
    if (result.outcome == TransactionOutcome::Failed) faults_.failed("write", keys, result.reason);
    return result;
}

void PreferenceStore::setWriteFault(std::function<bool(std::string_view key)> fails) { table_->setWriteFault(std::move(fails)); }

bool PreferenceStore::set(std::string_view key, StoredValue value) {
    return update(key, StoreMerge::replace(std::move(value))).has_value();
}

bool PreferenceStore::setInt(std::string_view key, int value) { return set(key, std::int64_t{value}); }

bool PreferenceStore::setFloat(std::string_view key, float value) {
    // SQLite keeps a NaN as NULL; the queue must show it the same way until it is written.
    return set(key, std::isnan(value) ? StoredValue{} : StoredValue{static_cast<double>(value)});
}

bool PreferenceStore::setString(std::string_view key, std::string_view value) { return set(key, std::string(value)); }

}  // namespace engine
