/*
 * Clones the prefab under this object and overwrites each flake's flight settings, so the values
 * set here win over the prefab's.
 */
#include "game/effects/screen_snows_instantiator.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace game {

namespace {
const glm::vec3 kParking(0.0f, 10.0f, 100.0f);
}

void ScreenSnowsInstantiator::onCreate() {
    if (!snowPrefab) return;
    for (int i = 0; i < number; ++i) {
        engine::GameObject& clone = engine()->instantiate(snowPrefab->gameObject(), &transform());
        clone.transform().setPosition(kParking);
        if (auto* flake = clone.getComponent<ScreenSnows>()) {
            // A flake starts out landed and reads these only from its first flight on, so setting
            // them after cloning is early enough.
            flake->yOffset = yOffset;
            flake->flySpeed = flySpeed;
        }
    }
}

}  // namespace game
