#include "game/course/game_platform.h"

namespace game {

engine::Routine GamePlatform::generate() {
    // A fixed, authored segment: nothing to build, one step and done.
    co_await engine::nextPhysicsStep();
}

}  // namespace game
