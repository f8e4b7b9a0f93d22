#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace engine::store {

// The store's lines on standard error when writes fail: a fault (a full disk, a locked file)
// makes every following write fail the same way, so the first failure of a fault gets a line
// and the rest are counted; the count goes out when the fault ends (a write succeeds, another
// fault begins) or the store closes. Safe to use from several threads.
class StoreFaultReport {
public:
    ~StoreFaultReport();

    // A write of `key` failed with `reason`.
    void failed(std::string_view doing, std::string_view key, std::string_view reason);
    // A write succeeded: the current fault, if any, is over.
    void succeeded();
    // Failures since the store opened (diagnostics and tests).
    std::uint64_t failureCount() const;

private:
    void flushCountLocked();

    mutable std::mutex mutex_;
    std::string currentReason_;
    std::uint64_t repeats_ = 0;
    std::uint64_t failures_ = 0;
};

}  // namespace engine::store
