#pragma once
// The device-side copy of a mesh, texture or shader variant. Each device derives its own kind;
// the owner keeps it so that the upload happens once and is freed with the owner.
#include <atomic>
#include <cstdint>
#include <memory>

namespace engine {

// A number no other device has, for GpuResource::deviceId.
inline std::uint64_t newDeviceId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

struct GpuResource {
    virtual ~GpuResource() = default;
    std::uint64_t deviceId = 0;      // which device made it: another device re-uploads
    std::uint64_t uploadedVersion = 0;
};

// Holds the device copy of one CPU-side resource.
class GpuSlot {
public:
    GpuResource* get() const { return resource_.get(); }
    void reset(std::unique_ptr<GpuResource> resource) const { resource_ = std::move(resource); }

private:
    mutable std::unique_ptr<GpuResource> resource_;
};

}  // namespace engine
