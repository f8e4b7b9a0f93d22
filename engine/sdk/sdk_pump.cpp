#include "engine/sdk/sdk_pump.h"

#include "engine/core/engine.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"

namespace engine::sdk {

void SdkPump::beginFrame() {
    Engine& engine = scene_.engine();
    // The kept objects' scene has a pump too; the loaded scene's does the work.
    if (&engine.scene() != &scene_) return;
    if (auto* ads = engine.service<AdNetwork>()) ads->update(engine);
    if (auto* services = engine.service<GameServices>()) services->update(engine);
}

void registerSdk() { SceneSystems::add<SdkPump>(); }

}  // namespace engine::sdk
