#include "engine/platform/store_snapshot.h"

#include <sqlite3.h>

#include <cstdio>

#include "engine/platform/store_sqlite.h"
#include "engine/platform/store_table.h"

namespace engine::store {

namespace {

// The file as an SQLite URI that reads it as it is on disk: no locks, no log, nothing written.
std::string immutableUri(const std::filesystem::path& file) {
    std::string uri = "file:";
    for (const unsigned char c : file.string()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                           c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

std::vector<std::pair<std::string, StoredValue>> readRows(sqlite3* connection) {
    Statement rows = prepare(connection, "SELECT key, value FROM prefs");
    StatementUse use(rows.get());
    std::vector<std::pair<std::string, StoredValue>> values;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(rows.get())) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), 0));
        values.emplace_back(key != nullptr ? key : "", columnValue(rows.get(), 1));
    }
    if (rc != SQLITE_DONE) fail(connection, rc, "cannot read the store");
    return values;
}

}  // namespace

std::vector<std::pair<std::string, StoredValue>> readStoreSnapshot(const std::filesystem::path& file) {
    constexpr int kBusyTimeoutMs = 1000;
    try {
        Connection connection = openConnection(file, SQLITE_OPEN_READONLY, kBusyTimeoutMs);
        return readRows(connection.get());
    } catch (const SqliteFailure& failure) {
        if (failure.meansDamagedFile()) throw;
        // A read-only folder without the log's index: read the main file alone, which holds
        // everything checkpointed (all of it after the last clean exit).
        Connection connection = openConnection(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, kBusyTimeoutMs);
        return readRows(connection.get());
    }
}

}  // namespace engine::store
