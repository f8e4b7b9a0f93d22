/*
 * Buffers a transaction body's writes in order and answers its reads from that buffer first, then
 * from the table.
 */
#include "engine/platform/store_transaction.h"

#include <sqlite3.h>

#include <algorithm>

#include "engine/platform/store_table.h"

namespace engine {

StoredValue StoreTransaction::get(std::string_view key) const {
    // Searched from the newest write back, so the last of several sets wins.
    const auto own = std::find_if(writes_.rbegin(), writes_.rend(), [key](const auto& write) { return write.first == key; });
    if (own != writes_.rend()) return own->second;
    StoredValue value;
    bool found = false;
    // Only the first failure's message is kept.
    if (table_.read(key, value, found) != SQLITE_OK && readFailure_.empty())
        readFailure_ = sqlite3_errmsg(table_.connection());
    return value;
}

void StoreTransaction::set(std::string_view key, StoredValue value) { writes_.emplace_back(std::string(key), std::move(value)); }

}  // namespace engine
