#pragma once
// Registers the physics layer with the engine: its components, the physics material loader and
// the per-scene PhysicsWorld. Call once at start, before scenes are made.

namespace engine {

void registerPhysics();

}  // namespace engine
