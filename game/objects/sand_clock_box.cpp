/*
 * Runs a two-state cycle on physics steps: while swap is false the sand's progress grows, and on
 * reaching 1 a turn-over starts that holds it until the box has turned. Both states end in the
 * same property block, which hands the progress to the sand's and the box's renderers.
 */
#include "game/objects/sand_clock_box.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"

namespace game {

void SandClockBox::onCreate() {
    const float blend = std::clamp(currentDifficulty(*engine()), 0.0f, 1.0f);
    // With the default limits a blend of 0.5 gives 0.2 cycles per second, so the sand runs for
    // five seconds.
    timeSpeed = timeSpeedMin + (timeSpeedMax - timeSpeedMin) * blend;
    // Each box starts a little further on than the one created before it.
    float& lastPhase = runStateOf(*this).sandClockPhase;
    // Wraps into one cycle: a last phase of 0.7 and a draw of 0.5 give 0.2.
    time = std::fmod(nRandom::get(0.1f, 0.9f) + lastPhase, 1.0f);
    lastPhase = time;
    mBlock.clear();
}

void SandClockBox::startTurnOver() {
    // Kept for the whole turn, so each step's rotation is computed from the start and rounding
    // does not add up.
    lastRotation = rb ? rb->transform().rotation() : transform().rotation();
    const int axis = nRandom::get(0, 2);
    if (axis == 1)
        rotationDir = glm::vec3(0.0f, 0.0f, static_cast<float>(nRandom::get(0, 2) * 2 - 1));
    else
        rotationDir = glm::vec3(static_cast<float>(nRandom::get(0, 2) * 2 - 1), 0.0f, 0.0f);
    rotationTime = 0.0f;
    sandSwapped = false;
    swap = true;
}

void SandClockBox::turnOver(float dt) {
    rotationTime += dt * rotationSpeed;
    if (rb) rb->moveRotation(lastRotation * engine::quatFromEuler(rotationDir * 180.0f * rotationTime));
    if (!sandSwapped && sand) {
        // The sand slides towards what is now the bottom, then jumps back mirrored upside down.
        const float sign = sand->localScale().y < 0.0f ? -1.0f : 1.0f;
        // A fixed 0.01 per physics step, not scaled by dt: from a centred, unrotated sand the
        // default sandFallH is passed after about 13 steps.
        sand->setLocalPosition(sand->localPosition() + sand->localRotation() * glm::vec3(0.0f, sign * 0.01f, 0.0f));
        if (std::abs(sand->localPosition().y) > sandFallH) {
            // Progress stays at 0 until the turn ends, since it only advances while swap is false.
            time = 0.0f;
            sandSwapped = true;
            sand->setLocalPosition(glm::vec3(0.0f));
            const glm::vec3 s = sand->localScale();
            sand->setLocalScale({s.x, -s.y, s.z});
        }
    }
    if (rotationTime >= 1.0f) {
        // Exactly half a turn from the start, whatever the step length left over.
        if (rb) rb->moveRotation(lastRotation * engine::quatFromEuler(rotationDir * 180.0f));
        swap = false;
        time = 0.0f;
    }
}

void SandClockBox::onPhysicsStep() {
    const float dt = engine()->time().deltaTime();
    if (!swap) {
        time += timeSpeed * dt;
        if (time >= 1.0f) startTurnOver();
    } else {
        turnOver(dt);
    }
    mBlock.setFloat("_T", time);
    if (sandRenderer) sandRenderer->setPropertyBlock(mBlock);
    if (renderer_) renderer_->setPropertyBlock(mBlock);
}

}  // namespace game
