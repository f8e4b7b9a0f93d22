#pragma once
// PhysicsMaterial: a shared surface asset (content/physics/<name>.json). The asset store hands out
// one object per name, so colliders can be compared by their material's identity.

#include "engine/physics/material_properties.h"

#include <memory>
#include <string>

namespace engine {

class AssetStore;

struct PhysicsMaterial {
    std::string name;
    MaterialProperties properties;
};

// Loads content/physics/<name>.json; a missing or broken file throws ContentError naming it.
std::shared_ptr<PhysicsMaterial> loadPhysicsMaterial(const std::string& name, AssetStore& store);

}  // namespace engine
