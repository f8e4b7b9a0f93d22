#pragma once
// Registration of every component the game's content may name: the engine layers' and the game's.
// Each registration line names the C++ type and, as a string, the name the content uses for it.
namespace game {

// Registers the engine layers and every game component. Call once at start, before any engine is made.
void registerAll();

// Each game folder registers its own components (and the interface actions bound to them).
void registerCoreComponents();       // game/core: progress, floating origin
void registerObjectComponents();     // game/objects: gems, hazards, motion helpers, dressing
void registerCourseComponents();     // game/course: sequencer, segment generators, best-score sign
void registerPlayerComponents();     // game/player: ball, controls, camera, rolling sound
void registerEffectComponents();     // game/effects: blur, skins, terrain, screen snow, shaders
void registerInterfaceComponents();  // game/ui: menus, HUD, settings, toasts
void registerAudioComponents();      // game/audio: music and sound effects
void registerServiceComponents();    // game/services: ads, leaderboard
void registerRunComponents();        // game/run: the run's conductor (beside registerAll)

}  // namespace game
