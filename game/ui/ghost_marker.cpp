/*
 * Each frame this works out whether the ghost is ahead of the ball but out of view, and moves an
 * edge pointer to match. onFrame asks placement, which gathers the ghost, ball, camera and safe
 * screen area and leaves the plain geometry to the static placeFor. An empty result from either
 * one hides the pointer. Screen points come in with y down from the top left, while placements go
 * out with y up from the lower left.
 */
#include "game/ui/ghost_marker.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/screen_metrics.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/ghost.h"

namespace game {

namespace {
// Closer ahead than this the ghost rolls beside the ball: no pointer.
constexpr float kMinimumAhead = 0.5f;
}  // namespace

// For example, size 1000x600, inset 50 and a point in front at (1500, 100) give direction (1000,
// 200) and half (450, 250). The reach is min(0.45, 1.25) = 0.45, so the pointer sits at (950,
// 390), turned about 11.3 degrees.
std::optional<GhostMarker::Placement> GhostMarker::placeFor(const glm::vec3& screen, glm::vec2 size, float inset,
                                                           float farClip) {
    if (size.x <= 0.0f || size.y <= 0.0f) return std::nullopt;
    const bool inFront = screen.z > 0.0f && screen.z < farClip;
    if (inFront && screen.x >= 0.0f && screen.x <= size.x && screen.y >= 0.0f && screen.y <= size.y) return std::nullopt;
    const glm::vec2 centre = size * 0.5f;
    glm::vec2 direction(screen.x - centre.x, centre.y - screen.y);  // y up
    // A point behind the camera projects mirrored through the centre; past the far clip it lies
    // ahead in the middle of the view.
    if (screen.z <= 0.0f) direction = -direction;
    // A point on the centre has no direction; without the fallback to straight up the pointer
    // would stay in the middle of the screen.
    if (glm::length(direction) < 1e-3f || screen.z >= farClip) direction = glm::vec2(0.0f, 1.0f);
    // Kept to at least one pixel, since an inset beyond half the screen would turn negative and
    // throw the pointer to the opposite side.
    const glm::vec2 half = glm::max(centre - glm::vec2(inset), glm::vec2(1.0f));
    // Out along the direction to the first edge of the inset rectangle.
    const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                                 std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
    return Placement{centre + direction * reach, glm::degrees(std::atan2(direction.y, direction.x))};
}

std::optional<GhostMarker::Placement> GhostMarker::placement(float& metresAhead) const {
    engine::Engine& eng = *engine();
    const RunState& run = runStateOf(*this);
    const Ghost* ghost = run.main<Ghost>().get();
    // shown() has to pass before coursePosition() is dereferenced below.
    if (!ghost || !ghost->shown() || !run.ball) return std::nullopt;
    const float ahead = ghost->coursePosition()->z - run.toCourse(run.ball->position()).z;
    if (ahead < kMinimumAhead) return std::nullopt;
    const engine::Camera* camera = engine::Camera::main(eng);
    if (!camera) return std::nullopt;
    const glm::ivec2 pixels = engine::Input::of(eng).screenSize();
    const glm::vec3 screen = camera->worldToScreenPoint(ghost->transform().position(), pixels.x, pixels.y);
    const engine::Canvas* canvas = gameObject().getComponentInParent<engine::Canvas>();
    const float scale = canvas ? canvas->scaleFactorFor(glm::vec2(pixels)) : 1.0f;
    // Set before placeFor decides, so the value only means something to the caller when a
    // placement comes back.
    metresAhead = ahead * GameManager::kWorldScale;
    // The pointer keeps to the safe part of the screen, clear of cut-outs and rounded corners.
    const engine::ScreenMetrics* metrics = eng.service<engine::ScreenMetrics>();
    const engine::ScreenInsets safe = metrics ? metrics->safeInsetsPixels(glm::vec2(pixels)) : engine::ScreenInsets{};
    const glm::vec2 safeSize(pixels.x - safe.left - safe.right, pixels.y - safe.top - safe.bottom);
    const glm::vec3 inSafe(screen.x - safe.left, screen.y - safe.top, screen.z);
    std::optional<Placement> place = placeFor(inSafe, safeSize, margin * scale, camera->farClip);
    // placeFor worked inside the safe rectangle; adding its lower left corner returns to
    // whole-screen pixels. The top inset was used on the way in because y ran downwards there.
    if (place) place->position += glm::vec2(safe.left, safe.bottom);
    return place;
}

void GhostMarker::onFrame() {
    engine::GameObject* shown = pointer.get();
    if (!shown) return;
    float metres = 0.0f;
    const std::optional<Placement> place = placement(metres);
    if (shown->activeSelf() != place.has_value()) shown->setActive(place.has_value());
    if (!place) return;
    shown->transform().setPosition(glm::vec3(place->position, shown->transform().position().z));
    if (engine::RectTransform* turned = arrow.get()) turned->setLocalEulerAngles(glm::vec3(0.0f, 0.0f, place->angle));
    const int whole = static_cast<int>(std::lround(metres));
    // The text is rebuilt only when the rounded distance changes, not on each frame.
    if (engine::UiText* label = distanceText.get(); label && whole != shownMetres_) {
        shownMetres_ = whole;
        label->setText(std::to_string(whole) + " m");
    }
}

}  // namespace game
