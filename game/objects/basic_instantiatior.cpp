/*
 * onCreate and onStart test the same flag in opposite ways, so an unchanged flag lets just one of
 * them spawn the copies.
 */
#include "game/objects/basic_instantiatior.h"

#include "engine/core/engine.h"

namespace game {

void BasicInstantiatior::onCreate() {
    if (onAwake) spawn();
}

void BasicInstantiatior::onStart() {
    if (!onAwake) spawn();
}

void BasicInstantiatior::spawn() {
    if (!obj) return;
    for (int i = 0; i < number; ++i) engine()->instantiate(*obj, setParent ? &transform() : nullptr);
}

}  // namespace game
