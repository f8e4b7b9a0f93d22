#include "engine/sdk/sdk_pump.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"

namespace engine::sdk {

void SdkPump::beginFrame() {
    Engine& engine = scene_.engine();
    // The kept objects' scene has a pump too; the loaded scene's does the work.
    if (&engine.scene() != &scene_) return;
    auto* ads = engine.service<AdNetwork>();
    auto* services = engine.service<GameServices>();
    if (ads) ads->update(engine);
    if (services) services->update(engine);
    // The stand-ins' screens lie over the game and answer the back key themselves, the topmost
    // first; the game under them never sees it.
    Input* input = engine.service<Input>();
    if (input && input->actionPressed(InputAction::Back) && ((services && services->back()) || (ads && ads->back())))
        input->takePress(InputAction::Back);
    if (input && ads && ads->cardShown()) {
        if (input->actionPressed(InputAction::Submit)) ads->back();
        for (InputAction taken : {InputAction::Submit, InputAction::NavigateUp, InputAction::NavigateDown,
                                  InputAction::NavigateLeft, InputAction::NavigateRight})
            input->takePress(taken);
    }
}

void registerSdk() { SceneSystems::add<SdkPump>(); }

}  // namespace engine::sdk
