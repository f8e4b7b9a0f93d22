/*
 * Prints the first failure of a run in full and folds those with the same reason into a count,
 * which is printed when the reason changes, a write succeeds or the report is destroyed.
 */
#include "engine/platform/store_fault_report.h"

#include <cstdio>

namespace engine::store {

StoreFaultReport::~StoreFaultReport() {
    std::lock_guard lock(mutex_);
    flushCountLocked();
}

void StoreFaultReport::failed(std::string_view doing, std::string_view key, std::string_view reason) {
    std::lock_guard lock(mutex_);
    ++failures_;
    // Five failures in a row with one reason print one line and leave repeats_ at 4. An empty
    // reason is never folded, as empty also means no current fault.
    if (!currentReason_.empty() && currentReason_ == reason) {
        ++repeats_;
        return;
    }
    // Must come before the reason is replaced, because the count line quotes the old one.
    flushCountLocked();
    currentReason_ = reason;
    std::fprintf(stderr, "preference store: cannot %.*s \"%.*s\": %.*s\n", static_cast<int>(doing.size()), doing.data(),
                 static_cast<int>(key.size()), key.data(), static_cast<int>(reason.size()), reason.data());
}

void StoreFaultReport::succeeded() {
    std::lock_guard lock(mutex_);
    flushCountLocked();
    // With the reason forgotten, the same fault coming back later gets a full line again.
    currentReason_.clear();
}

std::uint64_t StoreFaultReport::failureCount() const {
    std::lock_guard lock(mutex_);
    return failures_;
}

void StoreFaultReport::flushCountLocked() {
    if (repeats_ > 0) {
        std::fprintf(stderr, "preference store: %llu more writes failed the same way (%s)\n",
                     static_cast<unsigned long long>(repeats_), currentReason_.c_str());
    }
    repeats_ = 0;
}

}  // namespace engine::store
