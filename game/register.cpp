/*
 * Runs the engine layers' registrations and then the game's own, once per process: a static flag,
 * set before the first of them, makes a repeated or nested call return at once.
 */
#include "game/register.h"

#include "engine/audio/register.h"
#include "engine/physics/register.h"
#include "engine/render/render_setup.h"
#include "engine/sdk/sdk_pump.h"
#include "engine/ui/register.h"

namespace game {

void registerAll() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::registerPhysics();
    engine::registerAudio();
    engine::registerRenderComponents();
    engine::registerUi();
    engine::sdk::registerSdk();
    registerCoreComponents();
    registerCourseComponents();
    registerPlayerComponents();
    registerInterfaceComponents();
}

}  // namespace game
