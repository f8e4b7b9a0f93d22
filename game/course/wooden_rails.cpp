/*
 * Runs as a coroutine that draws a board count, sends the anchor ahead, then lays one board per
 * pass and suspends. The running position currentX and currentZ carries over between passes, so
 * the shift drawn for a board moves the next one, not itself. A countdown picks the boards that
 * get a gem. The end offsets are written after the loop, so they are final only once the routine
 * has finished.
 */
#include "game/course/wooden_rails.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/physics/configurable_joint.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/course/piece_placer.h"

namespace game {

engine::Routine WoodenRails::generate() {
    PiecePlacer placer(*this);
    const float segX = placer.origin().x;
    const float segZ = placer.origin().z;
    // The board count, the variant and the flips come from the shared generator without re-seeding.
    engine::Random& shared = nRandom::generator();

    const int woodAmount = shared.range(minWoods, maxWoods);
    float lastOffsetX = 0.0f;
    float currentX = segX;
    float currentZ = segZ;
    // The anchor leaves the segment and waits one interval beyond the last board.
    if (engine::Rigidbody* anchor = joint.get()) {
        engine::Transform& t = anchor->transform();
        t.setParent(transform().parent(), true);
        t.translate(t.forward() * (woodsInterval * static_cast<float>(woodAmount)));
    }
    int gemCounter = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));

    for (int i = 0; i < woodAmount; ++i) {
        const float half = lastOffsetX * 0.5f;
        lastOffsetX = half;
        const float kick = nRandom::biased(0.0f, 10.0f, currentDifficulty(*engine()));
        const float sign = static_cast<float>(2 * nRandom::get(0, 2) - 1);
        const float back = nRandom::get(0.0f, half);
        // Half the previous shift carries over. From 2 that is 1; a kick of 3 with sign +1 and 0.5
        // taken back gives 3.5, while a kick of 10 gives 10.5, which the clamp below cuts to 4.
        lastOffsetX = half + (kick * sign - back);
        const int variant = shared.range(0, static_cast<int>(boards.size()));
        const glm::vec3 boardPosition{currentX, 0.0f, currentZ};
        engine::GameObject* board =
            boards.empty() ? nullptr : placer.place(boards[static_cast<std::size_t>(variant)], boardPosition);
        // Clamped before it is added to currentX, because the step back after the loop subtracts
        // this same value.
        lastOffsetX = std::clamp(lastOffsetX, -4.0f, 4.0f);
        const int flipX = shared.range(0, 2);
        const int flipY = shared.range(0, 2);
        const int flipZ = shared.range(0, 2);
        if (board) {
            board->transform().setLocalEulerAngles(
                180.0f * glm::vec3(static_cast<float>(flipX), static_cast<float>(flipY), static_cast<float>(flipZ)));
            if (auto* boardJoint = board->getComponent<engine::ConfigurableJoint>()) boardJoint->connect(joint.get());
        }
        currentX += lastOffsetX;
        gemCounter -= 1;
        currentZ += woodsInterval;
        // An interval of 5 reaches 0 on the fifth board after the last gem; a first draw of 0 or 1
        // puts a gem over the first board.
        if (gemCounter < 1) {
            const float gx = nRandom::get(-gemRange.x, gemRange.x);
            const float gy = nRandom::get(-gemRange.y, gemRange.y);
            const float gz = nRandom::get(-gemRange.z, gemRange.z);
            placer.place(gem, boardPosition + gemOffset + glm::vec3(gx, gy, gz));
            gemCounter = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
        }
        co_await engine::nextPhysicsStep();
    }

    // The last board's place is the exit.
    currentX -= lastOffsetX;
    currentZ -= woodsInterval;
    endXOffset = currentX - segX;
    endZOffset += currentZ - segZ;
}

}  // namespace game
