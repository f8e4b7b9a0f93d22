#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_globals.h"

namespace engine {

namespace {

// Orders opaque draws so that equal shaders, materials and meshes sit side by side.
std::uint64_t stateOrder(const DrawItem& item) {
    auto bits = [](const void* p, int shift) { return static_cast<std::uint64_t>((reinterpret_cast<std::uintptr_t>(p) >> 4) & 0xfffff) << shift; };
    const void* shader = item.material ? item.material->shader().get() : nullptr;
    return bits(shader, 44) | bits(item.material, 24) | bits(item.mesh, 4);
}

// Larger distances first; the key must sort ascending.
std::uint64_t farFirst(float distance) {
    std::uint32_t b;
    float d = std::max(distance, 0.0f);
    std::memcpy(&b, &d, sizeof b);  // non-negative floats order like their bits
    return static_cast<std::uint64_t>(0xffffffffu - b) << 32;
}

}  // namespace

void DrawList::clear() {
    items_.clear();
    keys_.clear();
}

void DrawList::add(const DrawItem& item) {
    if (!item.mesh || !item.material) return;
    const int queue = item.material->renderQueue();
    const auto index = static_cast<std::uint32_t>(items_.size());
    items_.push_back(item);
    keys_.push_back({queue, queue >= render_queue::kTransparent ? farFirst(item.distance) : stateOrder(item), index});
}

bool DrawList::blockIsInstanceOnly(const DrawItem& item) {
    if (!item.block || item.block->empty()) return true;
    const Shader* shader = item.material->shader().get();
    if (!shader) return false;
    const auto& instanced = shader->instancedValues();
    for (const ShaderValues::Entry& entry : item.block->entries()) {
        bool found = std::any_of(instanced.begin(), instanced.end(), [&](const Shader::InstancedValue& v) { return v.id == entry.id; });
        if (!found) return false;
    }
    return true;
}

bool DrawList::sameRun(const DrawItem& a, const DrawItem& b) const {
    return a.mesh == b.mesh && a.material == b.material && blockIsInstanceOnly(a) && blockIsInstanceOnly(b);
}

void DrawList::submit(RenderDevice& device, const ShaderGlobals& globals, int minQueue, int maxQueue) {
    lastDrawCalls_ = 0;
    std::vector<SortKey> keys;
    keys.reserve(keys_.size());
    for (const SortKey& k : keys_)
        if (k.queue >= minQueue && k.queue < maxQueue) keys.push_back(k);
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.order != b.order) return a.order < b.order;
        return a.index < b.index;
    });
    std::size_t i = 0;
    while (i < keys.size()) {
        const DrawItem& first = items_[keys[i].index];
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end].queue == keys[i].queue && sameRun(first, items_[keys[end].index])) ++end;

        const Material& material = *first.material;
        const Shader* shader = material.shader().get();
        const int floats = shader ? shader->instanceFloats() : 16;
        instanceData_.resize(static_cast<std::size_t>(floats) * (end - i));
        float* out = instanceData_.data();
        for (std::size_t k = i; k < end; ++k) {
            const DrawItem& item = items_[keys[k].index];
            std::memcpy(out, glm::value_ptr(item.model), 16 * sizeof(float));
            out += 16;
            if (!shader) continue;
            const ValueLookup lookup{item.block, &material.values(), &globals.values(), &shader->defaults()};
            for (const Shader::InstancedValue& value : shader->instancedValues()) {
                const ShaderValue* v = lookup.find(value.id);
                if (value.components == 1) {
                    *out++ = shaderFloat(v, 0.0f);
                } else {
                    glm::vec4 x = shaderVector(v, glm::vec4(0.0f));
                    std::memcpy(out, glm::value_ptr(x), 4 * sizeof(float));
                    out += 4;
                }
            }
        }
        DrawCall call;
        call.mesh = first.mesh;
        call.material = &material;
        call.shader = shader;
        call.variant = shader ? shader->variantFor(globals.keywords(), material.keywords()) : 0;
        // A run shares its uniforms; a lone draw with a block of its own gets the block first.
        const bool ownBlock = end == i + 1 && first.block && !first.block->empty();
        call.values = {ownBlock ? first.block : nullptr, &material.values(), &globals.values(), shader ? &shader->defaults() : nullptr};
        call.instanceData = instanceData_.data();
        call.instanceCount = static_cast<int>(end - i);
        device.draw(call);
        ++lastDrawCalls_;
        i = end;
    }
}

}  // namespace engine
