#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/platform/stored_value.h"

namespace engine {

namespace store {
class StoreTable;
}

// The view a transaction body has of the store: reads see the stored values (and the body's own
// writes); writes are kept until the body has decided, then written together or not at all.
class StoreTransaction {
public:
    explicit StoreTransaction(const store::StoreTable& table) : table_(table) {}

    // The value under key as stored now, or as this transaction set it.
    StoredValue get(std::string_view key) const;
    // Sets the key's value when the transaction commits.
    void set(std::string_view key, StoredValue value);

    // Why get() could not read (empty when every read succeeded); a body that read nothing
    // usable must not decide on it.
    const std::string& readFailure() const { return readFailure_; }
    const std::vector<std::pair<std::string, StoredValue>>& writes() const { return writes_; }

private:
    const store::StoreTable& table_;
    std::vector<std::pair<std::string, StoredValue>> writes_;
    mutable std::string readFailure_;
};

// How a transaction ended.
enum class TransactionOutcome {
    Committed,   // every write of the body is stored, durable against a power loss
    Declined,    // the body decided to change nothing
    Busy,        // another connection held the lock (or writes wait for it): nothing changed
    Failed,      // a read or write failed (disk full, I/O error): nothing changed
};

struct TransactionResult {
    TransactionOutcome outcome = TransactionOutcome::Failed;
    // SQLite's reason for Busy and Failed.
    std::string reason;
};

}  // namespace engine
