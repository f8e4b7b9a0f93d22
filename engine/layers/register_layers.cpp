#include "engine/layers/register_layers.h"

#include "engine/audio/register.h"
#include "engine/physics/register.h"
#include "engine/render/render_setup.h"
#include "engine/sdk/sdk_pump.h"
#include "engine/ui/register.h"

namespace engine {

void registerLayers() {
    // The order of the header's list: it is the order of the scene systems in every frame phase.
    registerPhysics();
    registerAudio();
    registerRenderComponents();
    registerUi();
    sdk::registerSdk();
}

}  // namespace engine
