#pragma once
// Component: a piece of data or behaviour attached to one game object.
#include "engine/core/object.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Transform;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // The scene the object lives in, or nullptr while it is part of a template.
    Scene* scene() const;
    // The engine running the object's scene; nullptr for templates.
    Engine* engine() const;

    // Removes this component at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return destroyPending_; }
    // A Behaviour (it receives hooks). Cheaper than a cast where every step asks it of many
    // components, as the contact reports do.
    bool isBehaviour() const { return isBehaviour_; }

    // Called once after the authored fields of a clone were copied from `original`, before any
    // hook; a component with derived state that is not an authored field copies it here.
    virtual void copyStateFrom(const Component& original) { (void)original; }

protected:
    struct BehaviourKind {};
    explicit Component(BehaviourKind) : isBehaviour_(true) {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool destroyPending_ = false;
    bool isBehaviour_ = false;
};

}  // namespace engine
