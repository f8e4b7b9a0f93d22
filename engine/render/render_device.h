#pragma once
// The device interface: what the frame code asks of a graphics API. The GL device draws; the
// null device draws nothing and only counts, so that tests and headless runs need no GPU.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"
#include "engine/render/value_lookup.h"

namespace engine {

// The camera placement and lens for the draws that follow.
struct ViewParams {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
};

// One draw of a mesh with a material, possibly many instances of it.
struct DrawCall {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const Shader* shader = nullptr;  // the material's shader (or a stand-in when it has none)
    const RenderModes* modes = nullptr;  // instead of the material's modes (blits)
    std::uint64_t variant = 0;
    ValueLookup values;
    // Per instance: the model matrix (16 floats, columns) then the shader's instanced values.
    const float* instanceData = nullptr;
    int instanceCount = 1;
    // Draw only these indices (a sub-range of the mesh); count 0 means all.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;  // pixels, (0, 0) at the top left
};

struct DeviceStats {
    int drawCalls = 0;
    int instances = 0;
    long long triangles = 0;
    int targetChanges = 0;
    int meshUploads = 0;        // meshes sent to the device (new, or changed since)
    int staticMeshUploads = 0;  // of those, the ones not marked dynamic: once each, normally
    int textureUploads = 0;  // pictures sent to the device (the GL device only)
    int handOvers = 0;       // draws handed to the driver before the frame's end (the GL device only)
};

class RenderDevice {
public:
    virtual ~RenderDevice() = default;
    virtual bool isNull() const = 0;
    // What draws, for the log: "none" for a device without a GPU.
    virtual std::string description() const { return "none"; }
    // Draws into `target` (the screen's stand-in or a texture) over its whole size from now on.
    virtual void setTarget(RenderTexture& target) = 0;
    virtual void setViewport(const PixelRect& rect) = 0;
    // Limits drawing to a rectangle of the target (interface clipping); nullopt switches it off.
    virtual void setScissor(const std::optional<PixelRect>& rect) = 0;
    virtual void clear(const glm::vec4* colour, bool depth) = 0;
    virtual void setView(const ViewParams& view) = 0;
    virtual void draw(const DrawCall& call) = 0;
    // The pixels of a target, rows from the top.
    virtual Image readPixels(RenderTexture& target) = 0;
    // Waits until every command so far has finished (for timing).
    virtual void finish() = 0;
    // Hands every command so far to the driver without waiting for it.
    virtual void flush() = 0;

    DeviceStats& stats() { return stats_; }
    // Distinct combinations of program, modes and kind of target drawn with since the device
    // began: a software driver compiles code for each and keeps it for the run.
    virtual int programStates() const { return 0; }
    void resetStats() { stats_ = {}; }

protected:
    DeviceStats stats_;
};

}  // namespace engine
