#pragma once
// Wiring of the engine layers and the game into one program.
#include <string>

#include "app/command_line.h"

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// Registers every component type, scene system and asset loader of the engine layers and the game.
void registerComponents();
// Gives the engine its platform services (render device, audio) for this launch.
void attachPlatform(engine::Engine& engine, engine::Window* window, const LaunchOptions& options);
// Writes the last rendered frame as a PNG; an OutputError when it cannot.
void saveScreenshot(engine::Engine& engine, engine::Window& window, const std::string& file);

}  // namespace app
