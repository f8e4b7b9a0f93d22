/*
 * Builds a field of tiles row by row, with optional stairs at both ends, and then records where
 * the segment ends. The build routine moves a cursor (currentX, currentY, currentZ) and yields
 * after each tile, so the work is spread over physics steps. leftX and rightX hold the outer tiles
 * of the latest row; they steer the centre of the next row and finally bound the exit point.
 */
#include "game/course/grid_platform_instantiator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/course/piece_placer.h"

namespace game {

namespace {

// Nearest whole number, halves to the even neighbour (2.5 -> 2), never below 0.
int stairCount(float rise) {
    const float n = std::nearbyint(rise);
    return n > 0.0f ? static_cast<int>(n) : 0;
}

}  // namespace

engine::Routine PlatformInstantiator::generate() {
    PiecePlacer placer(*this);

    // First step.
    const float zIntervalRange = (maxZInterval - minZInterval) * 0.5f;
    // Rows advance by the mean interval and tiles scatter forward by up to half the spread. With
    // intervals 2 and 6 that is 4 and 2, so tiles of neighbouring rows lie 2 to 6 apart in z.
    const float rowAdvance = (minZInterval + maxZInterval) * 0.5f;
    // The integer draw excludes its upper bound, hence the + 1.
    const int numZObjects = nRandom::get(minZNumber, maxZNumber + 1);
    float currentX = placer.origin().x;
    float currentY = yPos;
    float currentZ = placer.origin().z;
    int gemCounter = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));

    if (useStairPre) {
        const int n = stairCount(stairPreY);
        for (int k = 0; k < n; ++k) {
            // Subtracting startZOffset starts the stairs back at the previous exit. A stairPreY of
            // 3 gives pieces at heights 0, 1 and 2, and pushes the first row 9 further along z.
            placer.place(stair, {currentX, static_cast<float>(k) * kStairHeight, currentZ - startZOffset});
            currentZ += kStairLength;
        }
        co_await engine::nextPhysicsStep();
    }

    // Rows: one tile per physics step.
    float leftX = currentX;
    float rightX = currentX;
    for (int row = 0; row < numZObjects; ++row) {
        const int numXObjects = nRandom::get(minXNumber, maxXNumber + 1);
        // Must be drawn before leftX and rightX are reset, since it uses the width of the previous
        // row. If that row spanned 2 to 8, a shift of 2 to the left moves the centre from 5 to 3,
        // before jitter. The first row has no width, so its range is zero.
        const float shift = nRandom::biased(0.0f, (rightX - leftX) * 0.5f, currentDifficulty(*engine()));
        const int side = nRandom::get(0, 2);
        const float sign = static_cast<float>(2 * side - 1);
        const float jitter = nRandom::get(-xRange, xRange);
        const float centre = jitter + (shift * sign + (leftX + rightX) * 0.5f);
        leftX = rightX = centre;

        for (int j = 0; j < numXObjects; ++j) {
            // The row grows outwards from its centre: the first tile sits on it, and a later one
            // goes beyond the current right or left end, so the order of placing is not the order
            // in x.
            if (nRandom::get(0, 2) == 1) {
                if (j > 0) rightX += nRandom::biased(minXInterval, maxXInterval, currentDifficulty(*engine()));
                currentX = rightX;
            } else {
                if (j > 0) leftX -= nRandom::biased(minXInterval, maxXInterval, currentDifficulty(*engine()));
                currentX = leftX;
            }
            const glm::vec3 tilePosition{currentX, currentY, currentZ + nRandom::get(0.0f, zIntervalRange)};
            engine::GameObject* tile = placer.place(source, tilePosition);

            // The tilts are drawn even when no tile was placed, so the count of random draws does
            // not depend on it.
            const int rx = nRandom::get(-rotationRange.x, rotationRange.x);
            const int ry = nRandom::get(-rotationRange.y, rotationRange.y);
            const int rz = nRandom::get(-rotationRange.z, rotationRange.z);
            if (tile)
                tile->transform().rotate(rotationScale * glm::vec3(static_cast<float>(rx), static_cast<float>(ry),
                                                                   static_cast<float>(rz)));

            gemCounter -= 1;
            if (gemCounter <= 0 && gem) {
                const float gx = nRandom::get(-gemRange.x, gemRange.x);
                const float gy = nRandom::get(-gemRange.y, gemRange.y);
                const float gz = nRandom::get(-gemRange.z, gemRange.z);
                // Positioned from tilePosition, so the tile's tilt does not shift the gem.
                placer.place(gem, tilePosition + gemOffset + glm::vec3(gx, gy, gz));
                gemCounter = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
            }
            co_await engine::nextPhysicsStep();
        }
        currentY += yOffset + nRandom::get(-yRange, yRange);
        // After the last row this leaves the cursor one advance too far. With intervals 2 and 6,
        // three rows from z 0 end at 12, which the exit step brings back to 10, the far limit for
        // tiles of the row at 8.
        currentZ += rowAdvance;
    }

    // Exit: the far edge of the last row, the authored gap, and a point between its outer tiles.
    currentZ += zIntervalRange - rowAdvance;
    // Reads the authored gap, so it must come before endZOffset is overwritten with the whole
    // length below.
    currentZ += endZOffset;
    float exitX = nRandom::get(leftX, rightX);

    if (useStairPost) {
        co_await engine::nextPhysicsStep();
        // Negated because stairCount turns negative values into 0: -3 gives three stairs, a
        // positive stairPostY none.
        const int n = stairCount(-stairPostY);
        for (int k = 0; k < n; ++k) {
            placer.place(stair, {exitX, static_cast<float>(k - n) * kStairHeight, currentZ});
            currentZ += kStairLength;
        }
    }

    endZOffset = currentZ - placer.origin().z;
    endXOffset = exitX - placer.origin().x;
}

}  // namespace game
