/*
 * Builds and rearranges trees of game objects, in which the parent, or the scene for a root, owns
 * an object, and the object owns its components with the transform first. Ownership moves as
 * unique_ptr from one list to another. Adding children or components, changing parents and
 * switching the active flag mark the layout as changed and then tell the scene, if the object is
 * in one.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"

namespace engine {

std::unique_ptr<GameObject> GameObject::create(std::string name, bool rectTransform, std::size_t componentRoom) {
    return std::unique_ptr<GameObject>(new GameObject(std::move(name), rectTransform, componentRoom));
}

GameObject::GameObject(std::string name, bool rectTransform, std::size_t componentRoom)
    : name_(std::move(name)), rectTransform_(rectTransform) {
    // The room includes the transform, so at least one place is reserved.
    components_.reserve(std::max<std::size_t>(componentRoom, 1));
    std::unique_ptr<Transform> t = rectTransform ? std::make_unique<RectTransform>() : std::make_unique<Transform>();
    t->owner_ = this;
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Children and components go first, while this object still exists for them.
    children_.clear();
    while (components_.size() > 1) components_.pop_back();
    // Only the transform is left here: the others went last-added first, so it was still there for
    // them.
    components_.clear();
}

void GameObject::setLayer(int layer) {
    // Out-of-range layers are pulled in: 40 becomes 31, -1 becomes 0. The counter moves only when
    // the stored layer really changes.
    const int clamped = std::clamp(layer, 0, 31);
    if (clamped != layer_) ++layerChangesEverywhere_;
    layer_ = clamped;
}

void GameObject::setLayerRecursively(int layer) {
    setLayer(layer);
    for (auto& child : children_) child->setLayerRecursively(layer);
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    transform_->noteLayoutChange();
    if (scene_) scene_->refresh(*this);
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& added = *component;
    components_.push_back(std::move(component));
    if (transform_) transform_->noteLayoutChange();
    if (scene_) scene_->registerComponent(added);
    return added;
}

// Empty parts are skipped, so "/A//B" equals "A/B" and an empty path gives this object. The first
// child with a matching name is taken without going back: a second "A" is not searched. Inactive
// children are found too.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->children_)
            if (child->name_ == part) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<GameObject*>(current);
}

// The caller receives sole ownership, and dropping the result destroys the object. Needs a parent
// or a scene, which setParent makes sure of.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    if (parent_) parent_->transform_->noteLayoutChange();
    auto& siblings = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& o) { return o.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    return self;
}

void GameObject::setParent(GameObject* parent, bool keepWorld) {
    if (parent == parent_) return;
    for (const GameObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // never under its own descendant
    if (parent && parent->scene_ != scene_) return;  // trees cross scenes only through their roots
    if (!parent && !scene_) return;                  // a detached root stays what it is

    // The world placement is read before the move, while the old parent still determines it.
    const glm::vec3 worldPosition = transform_->position();
    const glm::quat worldRotation = transform_->rotation();
    // The lossy scale has lost its signs: a mirrored axis points against the rotated one.
    glm::vec3 worldScale = transform_->lossyScale();
    const glm::mat4& world = transform_->localToWorldMatrix();
    for (glm::length_t i = 0; i < 3; ++i) {
        glm::vec3 axis(0.0f);
        axis[i] = 1.0f;
        // With local scale (-2, 1, 1) and no rotation or parent, the x column is (-2, 0, 0); its
        // dot product with (1, 0, 0) is -2, so the scale 2 becomes -2.
        if (glm::dot(worldRotation * axis, glm::vec3(world[i])) < 0.0f) worldScale[i] = -worldScale[i];
    }

    std::unique_ptr<GameObject> self = detachFromParent();
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));

    // Otherwise the local values stay, and the object shifts with its new parent.
    if (keepWorld) {
        const Transform* p = parent ? &parent->transform() : nullptr;
        transform_->localPosition_ = p ? p->inverseTransformPoint(worldPosition) : worldPosition;
        transform_->localRotation_ = p ? glm::normalize(glm::inverse(p->rotation()) * worldRotation) : worldRotation;
        const glm::vec3 parentScale = p ? p->lossyScale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives 0.5. The lower bound avoids dividing by a
        // zero scale.
        transform_->localScale_ = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    transform_->markWorldDirty();
    transform_->noteLayoutChange();
    if (scene_) scene_->refresh(*this);
}

std::size_t GameObject::siblingIndex() const {
    // A detached root has no siblings; it searches its own children, where it cannot be, and gets
    // 0.
    const auto& siblings = parent_ ? parent_->children_ : (scene_ ? scene_->roots_ : children_);
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this) return i;
    return 0;
}

Engine* GameObject::engine() const { return scene_ ? &scene_->engine() : nullptr; }

// Only marks and queues the object, so it stays valid until the scene removes it; repeated calls
// do nothing.
void GameObject::destroy() {
    if (destroyPending_) return;
    destroyPending_ = true;
    if (scene_) scene_->queueRemoval(*this);
}

GameObject& GameObject::addChild(std::unique_ptr<GameObject> child) {
    GameObject& added = *child;
    child->parent_ = this;
    child->transform_->markWorldDirty();
    children_.push_back(std::move(child));
    added.transform_->noteLayoutChange();
    // Comes last, so the scene meets the child with its parent link and place in the list already
    // set.
    if (scene_) scene_->enter(added);
    return added;
}

}  // namespace engine
