#include "game/objects/mine.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/core/n_random.h"

namespace game {

void Mine::activate() {
    // A mine already gone off is only waiting for the end of the frame to disappear.
    if (gameObject().isBeingDestroyed()) return;
    if (!activated && armSound) armSound->play();
    activated = true;
    if (lamp) lamp->setActive(true);
}

void Mine::explode() {
    // Two colliders leaving in the same step would otherwise set off two explosions.
    if (gameObject().isBeingDestroyed()) return;
    if (!activated) {
        activated = false;
        if (lamp) lamp->setActive(false);
        return;
    }
    // Straight from the shared generator, not through nRandom's re-seeding.
    engine::Random& random = nRandom::generator();
    const int a = random.range(-180, 180);
    const int b = random.range(-180, 180);
    const int c = random.range(-180, 180);
    if (explosion) {
        const glm::quat rotation =
            engine::quatFromEuler(glm::vec3(static_cast<float>(a), static_cast<float>(b), static_cast<float>(c)));
        engine::GameObject& blast = engine()->instantiate(*explosion, transform().position(), rotation);
        // Under the course content, so that it moves with the floating origin.
        blast.transform().setParent(transform().parent(), true);
    }
    gameObject().destroy();
}

}  // namespace game
