#include "game/course/pipes_platform.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "game/core/difficulty.h"
#include "game/core/n_random.h"
#include "game/course/piece_placer.h"

namespace game {

namespace {

glm::quat aboutVertical(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 1.0f, 0.0f)); }

// The same unit of pipe the other way round: mirrored along its own z and moved to its far end.
void reverse(engine::GameObject* piece) {
    if (!piece) return;
    engine::Transform& t = piece->transform();
    const glm::vec3 scale = t.localScale();
    t.setLocalScale({scale.x, scale.y, -scale.z});
    t.setLocalPosition(t.localPosition() + t.localRotation() * glm::vec3(0.0f, 0.0f, 1.0f));
}

}  // namespace

void PipesPlatform::addGem() {
    gemCounter -= 1;
    if (gemCounter > 0) return;
    if (gem && tmpPipe && engine()) {
        engine::GameObject& clone = engine()->instantiate(*gem, transform().parent());
        clone.transform().setLocalPosition(tmpPipe->transform().localPosition() + glm::vec3(0.0f, 1.0f, 0.0f));
    }
    gemCounter = drawGemInterval(gemIntervalMin, gemIntervalMax, currentDifficulty(*engine()));
}

engine::Routine PipesPlatform::generate() {
    PiecePlacer placer(*this);
    const float segX = placer.origin().x;
    const float segZ = placer.origin().z;

    // Layout: the bundle side by side, neighbours 1 or 2 apart, centred on the segment.
    const int pipeLength = nRandom::get(minLength, maxLength + 1);
    // A bundle needs a pipe: the exit is lined up with one.
    const int pipeNum = std::max(nRandom::get(minPipeNum, maxPipeNum + 1), 1);
    const int pipesWidth = 2 * pipeNum;
    const auto count = static_cast<std::size_t>(pipeNum);
    std::vector<glm::vec3> pipePos(count);
    std::vector<float> pipeLastX(count);
    gemCounter = drawGemInterval(0, gemIntervalMax, currentDifficulty(*engine()));

    float sum = 0.0f;
    for (std::size_t k = 0; k < count; ++k) {
        pipePos[k] = {segX + sum, 0.0f, segZ + 1.0f};
        pipeLastX[k] = segX + sum;
        if (k + 1 < count) sum += static_cast<float>(nRandom::biased(1, 3, currentDifficulty(*engine())));
    }
    for (std::size_t k = 0; k < count; ++k) {
        pipePos[k].x -= sum * 0.5f;
        pipeLastX[k] -= sum * 0.5f;
    }
    for (std::size_t k = 0; k < count; ++k) {
        tmpPipe = placer.place(pipeEnd, pipePos[k]);
        addGem();
    }
    co_await engine::nextPhysicsStep();

    // Cells: one pipe of one row per step; each advances its pipe by exactly one unit along z.
    for (int i = 0; i < pipeLength; ++i) {
        for (std::size_t j = 0; j < count; ++j) {
            const int dir = 2 * nRandom::get(0, 2) - 1;
            const float side = static_cast<float>(dir);
            int w = 0;
            if ((dir == -1 && j == 0) || (dir == 1 && j + 1 == count)) {
                // The outermost pipe moves out only while the bundle is narrower than its width.
                const int room = static_cast<int>(std::lround(pipePos[0].x - pipePos[count - 1].x + static_cast<float>(pipesWidth)));
                w = std::min(2, nRandom::get(0, room));
            } else {
                const std::size_t n = dir < 0 ? j - 1 : j + 1;
                w = static_cast<int>(std::min(std::abs(pipePos[j].x - pipePos[n].x), std::abs(pipePos[j].x - pipeLastX[n])));
            }

            if (w < 2) {
                engine::GameObject* straight = placer.place(pipe, pipePos[j]);
                tmpPipe = straight;
                addGem();
                pipePos[j].z += 1.0f;
                if (nRandom::get(0, 2) == 0) reverse(straight);
            } else {
                // A jog of w - 1 units: a turn out, w - 2 cross pieces, a turn back to +z.
                engine::GameObject* out = placer.place(pipeTurn, pipePos[j]);
                if (out) out->transform().setLocalScale({side, 1.0f, 1.0f});
                tmpPipe = out;
                addGem();
                pipeLastX[j] = pipePos[j].x;
                pipePos[j].x += side * 0.5f;
                pipePos[j].z += 0.5f;
                for (int k = 0; k < w - 2; ++k) {
                    engine::GameObject* cross = placer.place(pipe, pipePos[j]);
                    if (cross) cross->transform().setLocalRotation(aboutVertical(side * 90.0f));
                    tmpPipe = cross;
                    addGem();
                    pipePos[j].x += side;
                    if (nRandom::get(0, 2) == 0) reverse(cross);
                }
                engine::GameObject* back = placer.place(pipeTurn, pipePos[j]);
                if (back) {
                    back->transform().setLocalRotation(aboutVertical(-90.0f));
                    back->transform().setLocalScale({1.0f, 1.0f, -side});
                }
                tmpPipe = back;
                addGem();
                pipePos[j].x += side * 0.5f;
                pipePos[j].z += 0.5f;
            }
            co_await engine::nextPhysicsStep();
        }
    }

    // End caps, turned to close the pipes' far ends; the exit lines up with one pipe.
    for (std::size_t k = 0; k < count; ++k) {
        engine::GameObject* cap = placer.place(pipeEnd, pipePos[k]);
        if (cap) cap->transform().setLocalRotation(aboutVertical(180.0f));
        tmpPipe = cap;
        addGem();
    }
    endXOffset = pipePos[static_cast<std::size_t>(nRandom::get(0, pipeNum))].x - segX;
    endZOffset += pipePos[0].z + 1.0f - segZ;
}

}  // namespace game
