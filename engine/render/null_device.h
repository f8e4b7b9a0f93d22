#pragma once
// A device with no GPU: draws are counted, pictures are blank. Materials and values stay plain data.
#include "engine/render/gpu_resource.h"
#include "engine/render/render_device.h"

namespace engine {

class NullDevice : public RenderDevice {
public:
    bool isNull() const override { return true; }
    void setTarget(RenderTexture& target) override;
    void setViewport(const PixelRect&) override {}
    void setScissor(const std::optional<PixelRect>&) override {}
    void clear(const glm::vec4*, bool) override {}
    void setView(const ViewParams& view) override { lastView_ = view; }
    void draw(const DrawCall& call) override;
    Image readPixels(RenderTexture& target) override;
    void finish() override {}
    void flush() override {}

    const ViewParams& lastView() const { return lastView_; }

private:
    // Counts a mesh as uploaded when this device has not seen it, or not this version of it.
    void noteUpload(const Mesh& mesh);

    ViewParams lastView_;
    std::uint64_t deviceId_ = newDeviceId();
};

}  // namespace engine
