#pragma once
// ConfigurableJoint: ties its object's body to another body (or to the world when none is set),
// holding the relative pose the two have when the joint is made, with per-axis limits and springs.

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/ref.h"
#include "engine/physics/simulation_types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;

// One axis of the joint, as authored.
struct JointAxisSettings {
    int motion = 0;        // 0 locked, 1 limited, 2 free
    float lower = 0.0f;    // metres on linear axes, degrees on angular axes
    float upper = 0.0f;
    float spring = 0.0f;   // pull back towards the connected pose; 0 = none
    float damper = 0.0f;
    static constexpr auto fields() {
        return std::tuple{field("motion", &JointAxisSettings::motion), field("lower", &JointAxisSettings::lower),
                          field("upper", &JointAxisSettings::upper), field("spring", &JointAxisSettings::spring),
                          field("damper", &JointAxisSettings::damper)};
    }
};

class ConfigurableJoint : public Behaviour {
public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};             // in the object's own frame
    glm::vec3 axis{1.0f, 0.0f, 0.0f};   // joint x axis in the object's frame
    glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
    std::array<JointAxisSettings, 3> linear{};   // x, y, z
    std::array<JointAxisSettings, 3> angular{};  // about x, y, z

    static constexpr auto fields() {
        return std::tuple{field("connectedBody", &ConfigurableJoint::connectedBody),
                          field("anchor", &ConfigurableJoint::anchor), field("axis", &ConfigurableJoint::axis),
                          field("secondaryAxis", &ConfigurableJoint::secondaryAxis),
                          field("linear", &ConfigurableJoint::linear), field("angular", &ConfigurableJoint::angular)};
    }

    // Connects to `body` (nullptr: the world) with the poses the two have now.
    void connect(Rigidbody* body);
    // Remakes the joint from the authored values and the present poses.
    void reconnect();
    // True while the joint is simulated.
    bool connected() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    SimHandle joint_;
    bool dirty_ = true;
};

}  // namespace engine
