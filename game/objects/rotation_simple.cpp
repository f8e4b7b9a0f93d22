/*
 * Scales a fixed rate by the step's duration and turns the transform directly.
 */
#include "game/objects/rotation_simple.h"

#include "engine/core/transform.h"

#include "engine/core/engine.h"

namespace game {

void RotationSimple::onPhysicsStep() { transform().rotate(speed * engine()->time().deltaTime()); }

}  // namespace game
