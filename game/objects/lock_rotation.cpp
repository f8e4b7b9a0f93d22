/*
 * Resetting the world rotation every frame cancels turns inherited from the parent.
 */
#include "game/objects/lock_rotation.h"

#include "engine/core/transform.h"

namespace game {

void LockRotation::onStart() { rotation = transform().rotation(); }

void LockRotation::onFrame() { transform().setRotation(rotation); }

}  // namespace game
