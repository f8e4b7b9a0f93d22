/*
 * Gives a new bird a random wing phase, heading and flapping state, so that a flock does not move
 * in step, and looks up its components.
 */
#include "game/objects/bird.h"

#include "engine/core/game_object.h"
#include "game/core/n_random.h"

namespace game {

void Bird::onCreate() {
    evolution = nRandom::get(0.0f, 6.2832f);
    rotY = static_cast<float>(nRandom::get(-180, 180));
    fly = nRandom::get(0, 2) > 0;
    mpb = engine::PropertyBlock();
    renderer_ = gameObject().getComponentInChildren<engine::Renderer>();
    rb_ = gameObject().getComponent<engine::Rigidbody>();
}

}  // namespace game
