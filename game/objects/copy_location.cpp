/*
 * Both classes share follow(), which adds the offset captured in onStart only when saveOffset is
 * set.
 */
#include "game/objects/copy_location.h"

#include "engine/core/transform.h"

namespace game {

void CopyLocation::onStart() {
    if (target) offset = transform().position() - target->position();
}

void CopyLocation::onPhysicsStep() { follow(); }

void CopyLocation::follow() {
    // Without a target the object stays put.
    if (!target) return;
    transform().setPosition(saveOffset ? target->position() + offset : target->position());
}

void CopyLocationOnUpdate::onFrame() { follow(); }

}  // namespace game
