/*
 * Stores each object's placement relative to its parent and works out the world matrices only when
 * they are read. A setter writes the local value and marks the whole subtree dirty; the next read
 * rebuilds its matrix, going up through the parents as far as they are dirty too. World-space
 * setters first convert into the parent's space. The tree itself belongs to the game objects, so
 * parent and child lookups go through them.
 */
#include "engine/core/transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/game_object.h"

namespace engine {
namespace {

// fmod keeps the sign, so -30 becomes 330. A tiny negative such as -1e-9 rounds to exactly 360
// when 360 is added; the last test turns that, and anything within 0.0005 of a full turn, into 0.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0.0f;
    return wrapped;
}

}  // namespace

glm::quat quatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 eulerFromQuat(const glm::quat& rotation) {
    float y = 0, x = 0, z = 0;
    // The extraction order must match the product in quatFromEuler, or the angles would not
    // rebuild the same rotation. The angles come out as y, x, z and are returned as x, y, z.
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(rotation)), y, x, z);
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

void Transform::markWorldDirty() {
    // Counts rise on every change, even of a transform already dirty: a mirror may have recorded
    // the count after its own write without reading the world placement since.
    ++changeCount_;
    if (watched_) ++watchedChangesEverywhere_;
    worldDirty_ = true;
    inverseDirty_ = true;
    for (const auto& child : gameObject().children()) child->transform().markWorldDirty();
}

void Transform::noteLayoutChange() {
    for (Transform* t = this; t; t = t->parent()) ++t->layoutVersion_;
}

void Transform::setLocalPosition(const glm::vec3& position) {
    localPosition_ = position;
    markWorldDirty();
    if (interfaceElement_) noteLayoutChange();
}

void Transform::setLocalRotation(const glm::quat& rotation) {
    // rotation() multiplies these values up the tree without normalizing, so they are kept at unit
    // length here.
    localRotation_ = glm::normalize(rotation);
    markWorldDirty();
    if (interfaceElement_) noteLayoutChange();
}

void Transform::setLocalScale(const glm::vec3& scale) {
    localScale_ = scale;
    markWorldDirty();
    if (interfaceElement_) noteLayoutChange();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Scale applies first, then rotation, then translation: with scale 2, no rotation and
        // position (5, 0, 0), the local point (1, 0, 0) lands at x = 1 * 2 + 5 = 7.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                          glm::scale(glm::mat4(1.0f), localScale_);
        const Transform* p = parent();
        world_ = p ? p->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    // This flag is separate from worldDirty_, so that reading only the world matrix never pays for
    // an inverse. Both are raised together in markWorldDirty().
    if (inverseDirty_) {
        worldInverse_ = glm::inverse(localToWorldMatrix());
        inverseDirty_ = false;
    }
    return worldInverse_;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    // Built from the local rotations, ancestors on the left, because the world matrix also carries
    // scale.
    glm::quat result = localRotation_;
    for (const Transform* p = parent(); p; p = p->parent()) result = p->localRotation_ * result;
    return result;
}

glm::vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorldMatrix();
    // Lengths lose the sign: a scale of -3 under a parent scaled by 2 reads as 6.
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

void Transform::setPosition(const glm::vec3& position) {
    const Transform* p = parent();
    setLocalPosition(p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position);
}

void Transform::setRotation(const glm::quat& rotation) {
    const Transform* p = parent();
    // Undoes the parent's rotation, so that rotation(), which multiplies it back on the left,
    // returns the value asked for.
    setLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    // setPosition then setRotation, with one walk of the children instead of two (the physics
    // step places every moving body through here).
    const Transform* p = parent();
    localPosition_ = p ? glm::vec3(p->worldToLocalMatrix() * glm::vec4(position, 1.0f)) : position;
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * rotation : rotation);
    markWorldDirty();
    if (interfaceElement_) noteLayoutChange();
}

void Transform::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 direction = target - position();
    // A target within a millionth of a unit gives no usable direction; the rotation stays as it
    // is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    direction = glm::normalize(direction);
    glm::vec3 up = worldUp;
    // Within about 0.8 degrees of `up`, the cross product behind the look rotation nearly
    // vanishes, as when looking straight up with the default up.
    if (std::abs(glm::dot(direction, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // The left-handed form turns +z towards the target, which is the axis forward() returns.
    setRotation(glm::quatLookAtLH(direction, up));
}

glm::vec3 Transform::transformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::transformVector(const glm::vec3& v) const {
    // With w = 0 the translation drops out, while scale and rotation still apply.
    return glm::vec3(localToWorldMatrix() * glm::vec4(v, 0.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

void Transform::setParent(Transform* parent, bool keepWorld) {
    gameObject().setParent(parent ? &parent->gameObject() : nullptr, keepWorld);
}

std::size_t Transform::childCount() const { return gameObject().children().size(); }

Transform& Transform::child(std::size_t index) const { return gameObject().children().at(index)->transform(); }

Transform* Transform::find(std::string_view path) const {
    GameObject* found = gameObject().find(path);
    return found ? &found->transform() : nullptr;
}

}  // namespace engine
