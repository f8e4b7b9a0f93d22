#pragma once
// Transform: placement of a game object relative to its parent, and the world placement that follows.
#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

// Euler angles in degrees: turn by z about z, then by x about x, then by y about y (q = Ry*Rx*Rz).
glm::quat quatFromEuler(const glm::vec3& degrees);
// The inverse of quatFromEuler, each angle in [0, 360).
glm::vec3 eulerFromQuat(const glm::quat& rotation);

class Transform : public Component {
public:
    Transform() = default;

    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& position);
    void setLocalRotation(const glm::quat& rotation);
    void setLocalScale(const glm::vec3& scale);
    glm::vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const glm::vec3& degrees) { setLocalRotation(quatFromEuler(degrees)); }

    glm::vec3 position() const;
    glm::quat rotation() const;
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    void setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const glm::vec3& degrees) { setRotation(quatFromEuler(degrees)); }
    // World scale along the object's own axes (exact without shear).
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    // Turns the object so that its forward axis points at `target`, its up as close to `worldUp`.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));
    void translate(const glm::vec3& worldOffset) { setPosition(position() + worldOffset); }
    // Turns about the object's own axes by Euler degrees.
    void rotate(const glm::vec3& degrees) { setLocalRotation(localRotation_ * quatFromEuler(degrees)); }

    const glm::mat4& localToWorldMatrix() const;
    // Kept until the placement changes: every body the physics step places under one parent
    // asks for the parent's.
    const glm::mat4& worldToLocalMatrix() const;
    glm::vec3 transformPoint(const glm::vec3& p) const;
    glm::vec3 transformDirection(const glm::vec3& d) const { return rotation() * d; }
    glm::vec3 transformVector(const glm::vec3& v) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& d) const { return glm::inverse(rotation()) * d; }

    Transform* parent() const;
    // Moves the object under `parent` (nullptr: a root of its scene). With keepWorld the world
    // placement stays as it was; otherwise the local values stay.
    void setParent(Transform* parent, bool keepWorld = true);
    std::size_t childCount() const;
    Transform& child(std::size_t index) const;
    // Descendant by a path of names ("Arm/Hand"), or nullptr.
    Transform* find(std::string_view path) const;

    // Rises whenever the world placement of this transform may have changed (its own change or
    // an ancestor's); systems that mirror placements compare it with the value they last saw.
    std::uint64_t changeCount() const { return changeCount_; }
    // Rises whenever a watched transform's world placement may have changed: lets a system that
    // mirrors placements skip its walk over them while nothing it watches moved.
    static std::uint64_t watchedChangesEverywhere() { return watchedChangesEverywhere_; }
    // Counts this transform's changes in watchedChangesEverywhere from now on (for good: a
    // change counted that no one needed costs a walk, never a missed placement).
    void watchPlacement() { watched_ = true; }

    // Rises whenever the interface laid out beneath this object may come out differently: a rect
    // or an interface element's local placement changed, a child came, went, was shown or hidden,
    // a component was switched on or off. The interface lays a canvas out only when it rose.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    // Raises the layout version of this transform and of every ancestor.
    void noteLayoutChange();

protected:
    bool interfaceElement_ = false;  // a RectTransform: its local placement is laid out

private:
    friend class GameObject;
    void markWorldDirty();

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    mutable glm::mat4 world_{1.0f};
    mutable bool worldDirty_ = true;
    mutable glm::mat4 worldInverse_{1.0f};
    mutable bool inverseDirty_ = true;
    std::uint64_t changeCount_ = 1;
    std::uint64_t layoutVersion_ = 0;
    bool watched_ = false;
    static inline std::uint64_t watchedChangesEverywhere_ = 0;
};

}  // namespace engine
