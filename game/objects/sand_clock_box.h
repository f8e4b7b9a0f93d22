#pragma once
// SandClockBox: an hourglass box. Its sand runs out, then the box turns over by 180 degrees
// about a random horizontal axis and the sand starts again. Consecutive boxes start at phases
// 0.1 to 0.9 of a cycle apart; the last phase is shared by all boxes for the program run.
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/property_block.h"
#include "engine/render/renderer.h"

namespace game {

class SandClockBox : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> sand;  // the sand inside the box, a child of it
    engine::Ref<engine::Renderer> sandRenderer;
    float timeSpeedMin = 0.1f;  // sand cycles per second at the lowest difficulty
    float timeSpeedMax = 0.3f;  // at the highest
    engine::Ref<engine::Renderer> renderer_;
    engine::Ref<engine::Rigidbody> rb;
    float rotationSpeed = 2.0f;  // turn-overs per second
    float sandFallH = 0.12f;     // how far the sand slides in a turn-over before it is flipped

    float timeSpeed = 0.0f;     // this box's rate
    float time = 0.0f;          // progress of the running sand, 0 to 1
    float rotationTime = 0.0f;  // progress of the current turn-over, 0 to 1
    bool sandSwapped = false;   // the sand has been flipped in this turn-over
    bool swap = false;          // a turn-over is under way
    engine::PropertyBlock mBlock;
    glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};  // at the start of the turn-over
    glm::vec3 rotationDir{1.0f, 0.0f, 0.0f};         // (+-1, 0, 0) or (0, 0, +-1)

    static constexpr auto fields() {
        using engine::field;
        using S = SandClockBox;
        return std::tuple{field("sand", &S::sand),
                          field("sandRenderer", &S::sandRenderer),
                          field("timeSpeedMin", &S::timeSpeedMin),
                          field("timeSpeedMax", &S::timeSpeedMax),
                          field("_renderer", &S::renderer_),
                          field("rb", &S::rb),
                          field("rotationSpeed", &S::rotationSpeed),
                          field("sandFallH", &S::sandFallH)};
    }

    void onCreate() override;
    void onPhysicsStep() override;

private:
    void startTurnOver();
    void turnOver(float dt);
};

}  // namespace game
