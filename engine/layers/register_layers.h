#pragma once
// Registers every engine layer: its components, asset loaders and scene system. Call once at
// start, before any engine is made.
//
// Every scene gets the layers' scene systems in this registration order, and each frame phase
// calls them in it (engine/core/scene_system.h), so the order is part of the frame:
//   1. PhysicsWorld (physics): the only system of the step phases (beforeSimulation, simulate,
//      afterSimulation).
//   2. AudioFrameSystem (audio): render phase, first: the sound advances by the frame's real time
//      once every frame hook (the listener's included) has run.
//   3. RenderSystem (render): render phase: every camera draws the world.
//   4. UiSystem (ui): beginFrame, the frame's pointer, key and gamepad events reach the interface;
//      render phase, after the world, so that the canvases lie on top of it.
//   5. SdkPump (sdk): beginFrame, after the interface: the service stand-ins' clocks move to the
//      engine's real time and their results reach the game.

namespace engine {

void registerLayers();

}  // namespace engine
