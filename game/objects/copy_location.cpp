/*
 * Both classes share follow(), one calling it per physics step, the other per frame.
 */
#include "game/objects/copy_location.h"

#include "engine/core/transform.h"

namespace game {

void copyLocation::onStart() {
    // Skipped without a target, leaving offset at its current value.
    if (target) offset = transform().position() - target->position();
}

void copyLocation::onPhysicsStep() { follow(); }

void copyLocation::follow() {
    if (!target) return;
    transform().setPosition(saveOffset ? target->position() + offset : target->position());
}

void copyLocationOnUpdate::onFrame() { follow(); }

}  // namespace game
