#include "game/objects/thunder.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/render_context.h"
#include "game/core/n_random.h"

namespace game {

namespace {
void publish(engine::Engine& eng, const glm::vec4& value) {
    if (auto* render = eng.service<engine::RenderContext>()) render->globals().setVector("_Thunder", value);
}
}  // namespace

bool Thunder::step() {
    const bool dark = power <= 0.0f;
    if (nRandom::get(0, 50) == 0) {
        powerSpeed += nRandom::get(0.0f, 0.3f);
        if (power < 0.0f) {
            glm::vec3 d(nRandom::get(-1.0f, 1.0f), nRandom::get(-1.0f, 1.0f), nRandom::get(-1.0f, 1.0f));
            // A draw of three zeros has no direction: the flash keeps the last one.
            if (glm::dot(d, d) > 1e-12f) dir = glm::vec4(glm::normalize(d), 0.0f);
        }
    }
    power = std::min(power + powerSpeed, max);
    powerSpeed *= 0.85f;
    // The roll goes with the flash that lights, louder for a brighter one.
    if (dark && power > 0.0f && thunderSound) {
        thunderSound->volume = std::clamp(0.4f + power / std::max(max, 0.01f), 0.4f, 1.0f);
        thunderSound->play();
    }
    if (power <= 0.0f) return false;
    power -= 0.05f;
    dir.w = std::max(power, 0.0f);
    publish(*engine(), dir);
    return true;
}

void Thunder::onDestroy() {
    // The globals outlive the scene: a flash cut short must not light the next one.
    if (engine()) publish(*engine(), glm::vec4(glm::vec3(dir), 0.0f));
}

}  // namespace game
