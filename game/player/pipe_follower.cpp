#include "game/player/pipe_follower.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_queries.h"

namespace game {

namespace {

constexpr float kPipeRadius = 0.3f;   // the course's pipes; close enough for others too
constexpr float kScanHalfWidth = 1.4f;
constexpr float kScanStep = 0.1f;
constexpr float kRayAbove = 1.5f;
constexpr float kRayLength = 3.5f;
constexpr float kSamePipe = 0.15f;    // axis estimates this close belong to one pipe
constexpr float kStraightOn = 0.35f;  // a pipe further aside one line on has jogged

// Rays across the line ahead, a scan step apart, centred on the ball.
constexpr int kScanRays = 2 * static_cast<int>(kScanHalfWidth / kScanStep) + 1;

bool onMetal(const engine::RaycastHit& hit, const engine::PhysicsMaterial* metal) {
    return hit.collider && hit.collider->sharedMaterial().get() == metal;
}

bool metalAt(engine::Scene& scene, const glm::vec3& from, const engine::PhysicsMaterial* metal, engine::RaycastHit& hit) {
    return engine::Physics::raycast(scene, from, glm::vec3(0.0f, -1.0f, 0.0f), hit, kRayLength, CourseProbe::kGroundMask,
                                    engine::QueryTriggers::Ignore) &&
           onMetal(hit, metal);
}

std::optional<float> nearest(const std::vector<float>& axes, float x) {
    std::optional<float> best;
    for (float a : axes)
        if (!best || std::abs(a - x) < std::abs(*best - x)) best = a;
    return best;
}

}  // namespace

PipeFollower::PipeFollower() {
    // A line finds at most one pipe for every two of its rays.
    near_.axes.reserve(static_cast<std::size_t>(kScanRays));
    far_.axes.reserve(static_cast<std::size_t>(kScanRays));
}

void PipeFollower::reset() {
    followed_.reset();
    near_.axes.clear();
    far_.axes.clear();
}

PipeFollower::Across PipeFollower::across(engine::Scene& scene, const glm::vec3& position, float ahead,
                                          const engine::PhysicsMaterial* metal) {
    Across result;
    across(scene, position, ahead, metal, result);
    return result;
}

void PipeFollower::across(engine::Scene& scene, const glm::vec3& position, float ahead,
                          const engine::PhysicsMaterial* metal, Across& result) {
    // Each hit on a pipe running along z tells where its axis is: the hit less the radius along
    // the surface normal. Hits on a piece running across spread out along the line instead.
    result.axes.clear();
    result.sideways = false;
    result.top = Across{}.top;
    std::array<glm::vec3, kScanRays> origins;
    for (int k = 0; k < kScanRays; ++k)
        origins[static_cast<std::size_t>(k)] =
            position + glm::vec3(static_cast<float>(k - kScanRays / 2) * kScanStep, kRayAbove, ahead);
    std::array<engine::RaycastHit, kScanRays> hits;
    engine::Physics::raycastMany(scene, origins, glm::vec3(0.0f, -1.0f, 0.0f), hits, kRayLength, CourseProbe::kGroundMask,
                                 engine::QueryTriggers::Ignore);
    std::array<float, kScanRays> estimates;
    std::size_t count = 0;
    for (const engine::RaycastHit& hit : hits) {
        if (!onMetal(hit, metal) || hit.normal.y < 0.5f) continue;
        estimates[count++] = hit.point.x - kPipeRadius * hit.normal.x;
        result.top = std::max(result.top, hit.point.y);
    }
    std::sort(estimates.begin(), estimates.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t begin = 0; begin < count;) {
        std::size_t end = begin + 1;
        while (end < count && estimates[end] - estimates[end - 1] < kSamePipe) ++end;
        const float spread = estimates[end - 1] - estimates[begin];
        if (spread > 2.0f * kPipeRadius) {
            result.sideways = true;
        } else if (end - begin >= 2) {
            float sum = 0.0f;
            for (std::size_t i = begin; i < end; ++i) sum += estimates[i];
            result.axes.push_back(sum / static_cast<float>(end - begin));
        }
        begin = end;
    }
}

std::optional<AutopilotIntent> PipeFollower::decide(engine::Scene& scene, const glm::vec3& position,
                                                    const glm::vec3& velocity, const engine::PhysicsMaterial* metal) {
    if (!metal) return std::nullopt;
    across(scene, position, 0.6f, metal, near_);
    const Across& near = near_;
    engine::RaycastHit under;
    const bool onMetal = metalAt(scene, position + glm::vec3(0.0f, kRayAbove, 0.0f), metal, under);
    const std::optional<float> onNear = nearest(near.axes, position.x);
    // Resting between two pipes the ball has none right under it; below them it is falling.
    const bool between = onNear && std::abs(*onNear - position.x) < 0.75f;
    const bool above = position.y > (onMetal ? under.point.y : near.top) + 0.2f;
    if ((!onMetal && !between) || !above) {
        followed_.reset();
        return std::nullopt;
    }
    if (!near.any()) {
        // On the last bit of pipe: the course probe sees what comes after and plans the jump to it.
        followed_.reset();
        return std::nullopt;
    }
    across(scene, position, 1.6f, metal, far_);
    const Across& far = far_;
    auto goesOn = [&](float axis) {
        const std::optional<float> onNearToo = nearest(near.axes, axis);
        return onNearToo && std::abs(*onNearToo - axis) < kStraightOn;
    };

    // Where the ball can go on: the top of a pipe that runs straight on, or better the groove
    // between two such neighbours one unit apart, which carries the ball by itself. A pipe that
    // jogs is left for a neighbour: the bend is too tight to roll round.
    std::optional<float> best;
    float bestCost = 1e9f;
    auto consider = [&](float at, float cost) {
        if (std::abs(at - position.x) > 1.3f) return;
        cost += std::abs(at - position.x);
        if (followed_ && std::abs(at - *followed_) < 0.2f) cost -= 0.2f;
        if (cost < bestCost) {
            bestCost = cost;
            best = at;
        }
    };
    for (std::size_t k = 0; k < far.axes.size(); ++k) {
        if (!goesOn(far.axes[k])) continue;
        consider(far.axes[k], 0.3f);
        if (k + 1 < far.axes.size() && goesOn(far.axes[k + 1]) && std::abs(far.axes[k + 1] - far.axes[k] - 1.0f) < 0.15f)
            consider(0.5f * (far.axes[k] + far.axes[k + 1]), 0.0f);
    }
    float target = onNear.value_or(position.x);
    float pace = cruiseSpeed;
    if (!far.any()) {
        // The pipes end ahead: a run-up for the jump off their end.
        pace = runUpSpeed;
    } else if (best) {
        target = *best;
        if (std::abs(target - position.x) > 0.25f) pace = shiftSpeed;
    } else {
        pace = bendSpeed;
    }
    followed_ = target;

    // Balanced on the top: the steering pulls towards the axis and damps the sideways roll,
    // which grows on its own the further the ball is off the top.
    AutopilotIntent intent;
    intent.steer = {std::clamp(3.0f * (target - position.x) - 0.8f * velocity.x, -1.0f, 1.0f),
                    std::clamp((pace - velocity.z) * 0.7f, -1.0f, 1.0f)};
    return intent;
}

}  // namespace game
