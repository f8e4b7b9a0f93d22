/*
 * Both hooks test onAwake in opposite senses, so an unchanged flag spawns once; no template or a
 * number below one makes nothing.
 */
#include "game/objects/basic_instantiator.h"

#include "engine/core/engine.h"

namespace game {

void BasicInstantiator::onCreate() {
    if (onAwake) spawn();
}

void BasicInstantiator::onStart() {
    if (!onAwake) spawn();
}

void BasicInstantiator::spawn() {
    if (!obj) return;
    for (int i = 0; i < number; ++i) engine()->instantiate(*obj, setParent ? &transform() : nullptr);
}

}  // namespace game
