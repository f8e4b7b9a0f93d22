/*
 * Forwards trigger events to the mine without looking at which collider caused them.
 */
#include "game/objects/mine_trigger.h"

namespace game {

void MineTrigger::onTriggerEnter(engine::Collider&) {
    if (mine) mine->activate();
}

void MineTrigger::onTriggerExit(engine::Collider&) {
    if (mine) mine->explode();
}

}  // namespace game
