#pragma once
// Ghost: a see-through ball rolling along the best run's track (RunState::ghostTrack). At the
// run's play step n it sits where that run's ball was at its step n; once the track has ended it
// fades away. It only draws: no body, no collider, nothing the course or the ball can meet.
#include <cstddef>
#include <memory>
#include <optional>
#include <tuple>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/property_block.h"
#include "game/core/ball_track.h"

namespace game {

class Ghost : public engine::Behaviour {
public:
    glm::vec4 color{0.85f, 0.92f, 1.0f, 0.35f};  // the tint; its alpha is the ghost's opacity in play
    float fadeTime = 0.6f;                        // play seconds it takes to fade once the track has ended

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("color", &Ghost::color), field("fadeTime", &Ghost::fadeTime)};
    }

    // Play steps taken so far in this run (steps paused, counting down or over are not counted).
    std::size_t playSteps() const { return playSteps_; }
    // Where the ghost is on the course (course coordinates), or nothing without a track.
    std::optional<glm::vec3> coursePosition() const { return course_; }
    // Drawn now: a track to follow, the setting on, and not yet faded away.
    bool shown() const;
    // How far it has faded in: 1 in play, down to 0 once the track has ended.
    float opacity() const { return opacity_; }

    // The run starts again: the track (the run state's, which may be a new best) from its start.
    void retry();

    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onDestroy() override;

private:
    // Moves to the track's position for the current step, or fades when it has ended.
    void follow();
    // Places the object in the world (the floating origin may have moved) and shows or hides it.
    void present();

    std::shared_ptr<const BallTrack> track_;
    engine::Ref<engine::MeshRenderer> renderer_;
    engine::PropertyBlock block_;
    std::optional<glm::vec3> course_;
    std::size_t playSteps_ = 0;
    std::size_t stepsPastEnd_ = 0;
    float opacity_ = 1.0f;
    float appliedOpacity_ = -1.0f;  // the opacity the renderer's block holds
};

}  // namespace game
