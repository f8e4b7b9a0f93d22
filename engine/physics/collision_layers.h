#pragma once
// Which of the 32 layers collide with which: a symmetric bit matrix, all pairs on by default.

#include <array>
#include <cstdint>

namespace engine {

// The layer collision matrix of a physics world.
class CollisionLayers {
public:
    static constexpr int kCount = 32;

    CollisionLayers();

    // True when objects on these two layers may touch; layers outside 0..31 never collide.
    bool collides(int a, int b) const;
    // Turns one pair (both orders) on or off.
    void setCollides(int a, int b, bool on);
    // The layers that `layer` collides with, as a bit mask.
    std::uint32_t maskOf(int layer) const;

private:
    std::array<std::uint32_t, kCount> masks_;
};

}  // namespace engine
