#include "app/service_setup.h"

#include <random>

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "game/core/seeded_run.h"

namespace app {

void attachServices(engine::Engine& engine, const std::filesystem::path& dataFolder, const LaunchOptions& options) {
    engine::sdk::AdSettings ads = engine::sdk::AdSettings::load(engine.content());
    if (!ads.profile(options.ads))
        throw CommandLineError("unknown profile for --ads: " + options.ads + " (there are: " + ads.profileNames() + ")");
    // A seeded run replays the ads' draws too; otherwise each run draws afresh.
    const std::uint32_t adSeed = options.seed ? game::standInSeed(*options.seed) : std::random_device{}();
    engine.setService(std::make_shared<engine::sdk::AdNetwork>(std::move(ads), options.ads, adSeed));
    engine.setService(std::make_shared<engine::sdk::GameServices>(
        engine::sdk::GameServicesSettings::load(engine.content()), dataFolder, !options.headless));
}

}  // namespace app
