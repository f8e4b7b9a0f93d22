#pragma once
// The service stand-ins of the program: the ad network in the profile chosen with --ads, and the
// game services keeping their leaderboard in the data folder (no sign-in prompt in a headless run).
#include <cstdint>
#include <filesystem>

#include "app/command_line.h"

namespace engine {
class Engine;
}

namespace app {

// CommandLineError for an --ads profile that settings/ads.json does not have.
// `standInSeed` starts the ad stand-in's draws; `askToSignIn`: the game services may ask.
void attachServices(engine::Engine& engine, const std::filesystem::path& dataFolder, const LaunchOptions& options,
                    std::uint32_t standInSeed, bool askToSignIn);

}  // namespace app
