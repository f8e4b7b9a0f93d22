/*
 * Builds a mined road from a start piece, a random run of straight pieces and side-steps, and an
 * end piece. generate keeps lastPos at the entry point of the next piece; for each one it calls
 * placePiece, then instantiateMinesAndGems at the middle of that piece, then moves lastPos to its
 * exit. Both helpers work through placer_, which generate must fill first, and gemCounter carries
 * the gem spacing from piece to piece.
 */
#include "game/course/mine_roads.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/course/piece_placer.h"

namespace game {

void MineRoads::placePiece(const engine::Ref<engine::GameObject>& piece, const glm::vec3& at, float turnDegrees) {
    // Until generate has created the placer there is nothing to place with, and tmpObj keeps its
    // value.
    if (!placer_) return;
    engine::GameObject* clone = placer_->place(piece, at);
    // Turned pieces take the turn as their local rotation; the others keep the template's.
    if (clone && turnDegrees != 0.0f)
        clone->transform().setLocalRotation(glm::angleAxis(glm::radians(turnDegrees), glm::vec3(0.0f, 1.0f, 0.0f)));
    tmpObj = clone;
}

void MineRoads::instantiateMinesAndGems(const glm::vec3& pos) {
    // Centres the grid on pos. With mineGrid 3 and mineGridScale 3 the centre is 1 and the offsets
    // are 3, 0 and -3, before the random shift.
    const float centre = static_cast<float>(mineGrid - 1) * 0.5f;
    for (x = 0; x < mineGrid; ++x) {
        for (y = 0; y < mineGrid; ++y) {
            const float jx = nRandom::get(-mineRandom, mineRandom);
            const float jz = nRandom::get(-mineRandom, mineRandom);
            const glm::vec3 at = pos + glm::vec3(jx + mineGridScale * (centre - static_cast<float>(x)), 0.1f,
                                                 jz + mineGridScale * (centre - static_cast<float>(y)));
            if (placer_) tmpObj = placer_->place(mine, at);
        }
    }
    // Counts pieces, not mines. A counter of 3 puts the gem on the third call from now; 0 and 1
    // both put it on the next.
    gemCounter -= 1;
    if (gemCounter >= 1) return;
    const float gx = nRandom::get(-gemRange, gemRange);
    const float gy = nRandom::get(gemHeightMin, gemHeightMax);
    const float gz = nRandom::get(-gemRange, gemRange);
    if (placer_) tmpObj = placer_->place(gem, pos + glm::vec3(gx, gy, gz));
    gemCounter = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
}

engine::Routine MineRoads::generate() {
    // Comes before the first placePiece, which would otherwise return without placing. The
    // reference below points into placer_, so placer_ must not be refilled or reset while this
    // routine runs.
    placer_.emplace(*this);
    const PiecePlacer& placer = *placer_;
    constexpr float size = static_cast<float>(kRoadSize);
    constexpr float half = static_cast<float>(kRoadSizeHalf);
    constexpr float turn = static_cast<float>(kRoadTurnSize);

    // Step 1: the start piece. gemCounter is still 0, so the start piece always gets a gem.
    int roadLength = nRandom::get(minLength, maxLength + 1);
    // No grid (mineGrid 0 or 1) places no mines; the spacing is then never used.
    mineGridScale = mineGrid > 1 ? static_cast<float>(mineRange * mineGrid) / static_cast<float>(mineGrid - 1) : 0.0f;
    glm::vec3 lastPos = placer.origin();
    // The start piece uses up one unit and the end piece takes the last. A draw of 6 leaves 5
    // here, so four rounds follow at 5, 4, 3 and 2, then the end piece at 1. A draw below 3 gives
    // start and end alone.
    roadLength -= 1;
    placePiece(roadStart, lastPos);
    instantiateMinesAndGems(lastPos + glm::vec3(0.0f, 0.0f, half));
    lastPos += glm::vec3(0.0f, 0.0f, size);
    co_await engine::nextPhysicsStep();

    // Step 2: the counter draw replaces the one the start piece's gem drew.
    gemCounter = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));

    for (;;) {
        if (roadLength < 2) {
            placePiece(roadEnd, lastPos);
            instantiateMinesAndGems(lastPos + glm::vec3(0.0f, 0.0f, half));
            lastPos += glm::vec3(0.0f, 0.0f, size);
            // Measured from the segment's origin, so the side-steps add up in x; written before
            // the routine ends, for whoever places the next segment.
            endXOffset = lastPos.x - placer.origin().x;
            endZOffset = lastPos.z - placer.origin().z;
            co_return;
        }
        if (nRandom::get(0, 2) == 1) {
            // A straight piece.
            placePiece(road, lastPos);
            instantiateMinesAndGems(lastPos + glm::vec3(0.0f, 0.0f, half));
            lastPos += glm::vec3(0.0f, 0.0f, size);
            co_await engine::nextPhysicsStep();
            roadLength -= 1;
            continue;
        }
        // A side-step: the turn out, sideways pieces, the turn back.
        const int dir = 2 * nRandom::get(0, 2) - 1;
        const float side = static_cast<float>(dir);
        placePiece(dir == 1 ? roadRight : roadLeft, lastPos);
        instantiateMinesAndGems(lastPos + glm::vec3(0.0f, 0.0f, turn));
        lastPos += glm::vec3(side * turn, 0.0f, turn);
        co_await engine::nextPhysicsStep();
        // Draws 0 to 2 sideways pieces and counts down to the turn back. With 2 drawn, the
        // side-step shifts lastPos by 2 * size + 2 * turn in x and by 2 * turn in z.
        for (int i = nRandom::get(0, 3);; --i) {
            if (i < 1) {
                // The road now runs sideways, so the opposite turn piece, rotated a quarter turn
                // towards that side, leads it back to +z.
                placePiece(dir == 1 ? roadLeft : roadRight, lastPos, side * 90.0f);
                instantiateMinesAndGems(lastPos + glm::vec3(side * turn, 0.0f, 0.0f));
                lastPos += glm::vec3(side * turn, 0.0f, turn);
                co_await engine::nextPhysicsStep();
                break;
            }
            placePiece(road, lastPos, side * 90.0f);
            // The piece lies along x here, so its middle is half a length to the side instead of
            // ahead.
            instantiateMinesAndGems(lastPos + glm::vec3(side * half, 0.0f, 0.0f));
            lastPos += glm::vec3(side * size, 0.0f, 0.0f);
            co_await engine::nextPhysicsStep();
        }
        // The whole side-step counts as one unit of length, however many pieces it used.
        roadLength -= 1;
    }
}

}  // namespace game
