/*
 * Hands out an engine's one RunState, creating and registering it on first request.
 */
#include "game/core/run_state.h"

#include <memory>

namespace game {

RunState& RunState::of(engine::Engine& engine) {
    if (RunState* state = engine.service<RunState>()) return *state;
    return engine.setService(std::make_shared<RunState>());
}

}  // namespace game
