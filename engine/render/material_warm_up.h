#pragma once
// MaterialWarmUp: draws every material a scene may use once when the scene starts, tiny and in
// front of the first camera that clears its picture, just before it clears it. A software driver
// compiles a program for each new combination of shader variant, modes and kind of target at its
// first draw (tens of milliseconds); drawn here, that happens while the scene loads instead of
// in the middle of play when a new piece first comes into view.
#include <cstdint>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/draw_list.h"

namespace engine {

class Mesh;
class RenderTexture;
class ShaderGlobals;

class MaterialWarmUp {
public:
    MaterialWarmUp();
    ~MaterialWarmUp();

    // A material to draw before the next clear (nothing happens twice for equal state).
    void add(std::shared_ptr<Material> material);
    bool pending() const { return !pending_.empty(); }
    // Draws each pending material whose program, modes and target were not drawn before, once,
    // at `placement` (in front of the camera) into `target`, which the caller clears next.
    void drawPending(RenderDevice& device, const ShaderGlobals& globals, const RenderTexture& target, const glm::mat4& placement);
    // Draws made so far by the warm-up.
    int draws() const { return draws_; }

private:
    using Key = std::tuple<const void*, std::uint64_t, int, int, int, bool, int>;
    std::vector<std::shared_ptr<Material>> pending_;
    std::set<Key> drawn_;
    std::shared_ptr<Mesh> box_;
    DrawList list_;
    int draws_ = 0;
};

}  // namespace engine
