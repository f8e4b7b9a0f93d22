/*
 * Keeps one 32-bit row per layer, where bit b of row a says whether the two collide.
 */
#include "engine/physics/collision_layers.h"

namespace engine {

namespace {
bool validLayer(int layer) { return layer >= 0 && layer < CollisionLayers::kCount; }
}  // namespace

CollisionLayers::CollisionLayers() { masks_.fill(0xFFFFFFFFu); }

bool CollisionLayers::collides(int a, int b) const {
    // Both layers are checked first, since they serve as array index and shift count.
    return validLayer(a) && validLayer(b) && (masks_[a] >> b & 1u) != 0;
}

void CollisionLayers::setCollides(int a, int b, bool on) {
    if (!validLayer(a) || !validLayer(b)) return;
    // Both rows change together to keep the matrix symmetric: layers 3 and 5 use bit 5 of row 3
    // and bit 3 of row 5.
    if (on) {
        masks_[a] |= 1u << b;
        masks_[b] |= 1u << a;
    } else {
        masks_[a] &= ~(1u << b);
        masks_[b] &= ~(1u << a);
    }
}

std::uint32_t CollisionLayers::maskOf(int layer) const { return validLayer(layer) ? masks_[layer] : 0u; }

}  // namespace engine
