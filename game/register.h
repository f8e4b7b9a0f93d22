#pragma once
// Registration of every component the game's content may name: the engine layers' and the game's.
namespace game {

// Registers the engine layers and every game component. Call once at start, before any engine is made.
void registerAll();

// Each game subsystem registers its own components.
void registerCoreComponents();     // game/core: state machine, progress, world content
void registerCourseComponents();   // game/course and game/objects: sequencer, generators, gems
void registerPlayerComponents();   // game/player and game/effects: ball, controls, camera, blur
void registerInterfaceComponents(); // game/ui, game/audio, game/services: menus, HUD, settings, audio

}  // namespace game
