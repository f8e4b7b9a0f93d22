#pragma once
// SoundingSurfaces: the physics materials whose contacts the ball tells apart by their hit
// sounds (wood, metal, paper), as the parts below the interface see them. The live AudioManager,
// kept across scenes, offers them; the ball takes them when it is made.
#include <memory>

namespace engine {
struct PhysicsMaterial;
}

namespace game {

struct SurfaceMaterials {
    std::shared_ptr<engine::PhysicsMaterial> wood;
    std::shared_ptr<engine::PhysicsMaterial> metal;
    std::shared_ptr<engine::PhysicsMaterial> paper;
};

class SoundingSurfaces {
public:
    virtual SurfaceMaterials surfaceMaterials() const = 0;

protected:
    ~SoundingSurfaces() = default;
};

}  // namespace game
