/*
 * Collects draw items, orders them and hands the device one instanced draw per run of compatible
 * neighbours. add() stores the item together with a small sort key, and submit() sorts copies of
 * the keys, so the items themselves stay where they are. Two sorts follow each other: the first
 * brings equal shader, material and mesh together so that runs can form, the second orders the
 * finished runs. The items hold plain pointers, so meshes, materials and blocks must live until
 * the last submit() before clear().
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/shader_globals.h"

namespace engine {

void DrawList::clear() {
    items_.clear();
    keys_.clear();
}

void DrawList::add(const DrawItem& item) {
    // Items without a mesh or material are dropped here and do not count in size(); submit()
    // dereferences the material unchecked.
    if (!item.mesh || !item.material) return;
    const int queue = item.material->renderQueue();
    const auto index = static_cast<std::uint32_t>(items_.size());
    items_.push_back(item);
    if (queue >= render_queue::kTransparent) {
        // The null shader, material and mesh compare equal, which leaves distance to decide among
        // transparent items of one queue. Negated, a distance of 10 becomes -10 and sorts ahead of
        // 2, which becomes -2.
        keys_.push_back({queue, nullptr, nullptr, nullptr, -item.distance, index});
    } else {
        // Near ones first inside a run, so that the depth test spares the pixels behind them.
        keys_.push_back({queue, item.material->shader().get(), item.material, item.mesh, item.distance, index});
    }
}

bool DrawList::blockIsInstanceOnly(const DrawItem& item) {
    if (!item.block || item.block->empty()) return true;
    const Shader* shader = item.material->shader().get();
    // Without a shader nothing tells which values go per instance, so an item with a filled block
    // is drawn alone.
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

// Filters into keysInRange_ and leaves items_ and keys_ alone, so one list can be submitted
// several times with different queue ranges. lastDrawCalls_ covers the latest of these calls.
void DrawList::submit(RenderDevice& device, const ShaderGlobals& globals, int minQueue, int maxQueue) {
    lastDrawCalls_ = 0;
    keysInRange_.clear();
    for (const SortKey& k : keys_)
        if (k.queue >= minQueue && k.queue < maxQueue) keysInRange_.push_back(k);
    std::vector<SortKey>& keys = keysInRange_;
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        const std::less<const void*> before;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.shader != b.shader) return before(a.shader, b.shader);
        if (a.material != b.material) return before(a.material, b.material);
        if (a.mesh != b.mesh) return before(a.mesh, b.mesh);
        if (a.farFirst != b.farFirst) return a.farFirst < b.farFirst;
        return a.index < b.index;
    });
    // The runs of one instanced draw each; opaque ones go nearest first (by their nearest
    // piece): a software rasteriser skips the shading of what the depth test hides.
    runs_.clear();
    for (std::size_t i = 0; i < keys.size();) {
        const DrawItem& first = items_[keys[i].index];
        // Only neighbours in the sorted order merge. Two transparent items of the same mesh and
        // material stay separate when another item lies between them in depth, as joining them
        // would break back to front.
        std::size_t end = i + 1;
        while (end < keys.size() && keys[end].queue == keys[i].queue && sameRun(first, items_[keys[end].index])) ++end;
        runs_.push_back({i, end});
        i = end;
    }
    // Ties keep the order found above (a plain sort with the position as the last key: a
    // stable sort would take a buffer every frame).
    std::sort(runs_.begin(), runs_.end(), [&keys](const Run& a, const Run& b) {
        // The keys of an opaque run ascend in distance, so its first key is its nearest piece.
        const SortKey& x = keys[a.begin];
        const SortKey& y = keys[b.begin];
        if (x.queue != y.queue) return x.queue < y.queue;
        if (x.queue < render_queue::kTransparent && x.farFirst != y.farFirst) return x.farFirst < y.farFirst;
        return a.begin < b.begin;
    });
    for (const Run& run : runs_) {
        const std::size_t i = run.begin, end = run.end;
        const DrawItem& first = items_[keys[i].index];
        const Material& material = *first.material;
        const Shader* shader = material.shader().get();
        // Sixteen floats are the model matrix alone; a shader adds its per-instance values behind
        // it.
        const int floats = shader ? shader->instanceFloats() : 16;
        instanceData_.resize(static_cast<std::size_t>(floats) * (end - i));
        float* out = instanceData_.data();
        for (std::size_t k = i; k < end; ++k) {
            const DrawItem& item = items_[keys[k].index];
            std::memcpy(out, glm::value_ptr(item.model), 16 * sizeof(float));
            out += 16;
            if (!shader) continue;
            // Looked up per item, because the block may differ within a run while material,
            // globals and defaults are shared.
            const ValueLookup lookup{item.block, &material.values(), &globals.values(), &shader->defaults()};
            for (const Shader::InstancedValue& value : shader->instancedValues()) {
                const ShaderValue* v = lookup.find(value.id);
                // One float for a single component, four for the rest. What is written must add up
                // to `floats` per item, the size the buffer was given above.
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
        // The next run refills this buffer, so the device has to take the data before draw()
        // returns; GlDevice copies it into a GL buffer.
        call.instanceData = instanceData_.data();
        call.instanceCount = static_cast<int>(end - i);
        device.draw(call);
        ++lastDrawCalls_;
    }
}

}  // namespace engine
