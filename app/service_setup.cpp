/*
 * Gives the engine its ad network and its game services, both reading their settings from the
 * engine's content, which must be in place by then.
 */
#include "app/service_setup.h"

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"

namespace app {

void attachServices(engine::Engine& engine, const std::filesystem::path& dataFolder, const LaunchOptions& options,
                    std::uint32_t standInSeed, bool askToSignIn) {
    engine::sdk::AdSettings ads = engine::sdk::AdSettings::load(engine.content());
    // Checked before `ads` is moved from, and before either service is set on the engine.
    if (!ads.profile(options.ads))
        throw CommandLineError("unknown profile for --ads: " + options.ads + " (there are: " + ads.profileNames() + ")");
    engine.setService(std::make_shared<engine::sdk::AdNetwork>(std::move(ads), options.ads, standInSeed));
    engine.setService(std::make_shared<engine::sdk::GameServices>(
        engine::sdk::GameServicesSettings::load(engine.content()), dataFolder, askToSignIn));
}

}  // namespace app
