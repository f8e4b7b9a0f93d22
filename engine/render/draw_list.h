#pragma once
// The draws of one camera view: collected from the renderers, sorted by queue (opaque ones by
// shader, material and mesh; transparent ones back to front) and sent to the device with every
// run of equal mesh and material as one instanced draw. A property block only breaks a run when
// it sets a value the shader does not take per instance.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/render_device.h"

namespace engine {

class ShaderGlobals;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    const ShaderValues* block = nullptr;  // nullptr or empty: no per-renderer values
    glm::mat4 model{1.0f};
    float distance = 0.0f;                 // from the camera, for back-to-front order
};

class DrawList {
public:
    void clear();
    void add(const DrawItem& item);
    std::size_t size() const { return items_.size(); }
    // Sends everything in queue order; only queues in [minQueue, maxQueue) when given.
    void submit(RenderDevice& device, const ShaderGlobals& globals, int minQueue = -0x7fffffff, int maxQueue = 0x7fffffff);

    // Draw calls the last submit made (tests check batching with this).
    int lastDrawCalls() const { return lastDrawCalls_; }

private:
    struct SortKey {
        int queue;
        const void* shader;     // opaque queues: grouped by shader, material and mesh
        const void* material;
        const void* mesh;
        float farFirst;         // distance: transparent queues negate it (far first), opaque ones not
        std::uint32_t index;
    };
    bool sameRun(const DrawItem& a, const DrawItem& b) const;
    static bool blockIsInstanceOnly(const DrawItem& item);

    std::vector<DrawItem> items_;
    std::vector<SortKey> keys_;
    struct Run {
        std::size_t begin, end;  // in keysInRange_
    };
    std::vector<SortKey> keysInRange_;  // kept between frames, like the other buffers
    std::vector<Run> runs_;
    std::vector<float> instanceData_;
    int lastDrawCalls_ = 0;
};

}  // namespace engine
