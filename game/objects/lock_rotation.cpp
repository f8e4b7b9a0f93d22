/*
 * Rewrites the stored world rotation each frame, undoing turns made since.
 */
#include "game/objects/lock_rotation.h"

#include "engine/core/transform.h"

namespace game {

void lockRotation::onStart() { rotation = transform().rotation(); }

void lockRotation::onFrame() { transform().setRotation(rotation); }

}  // namespace game
