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

    // Called once after the authored fields of a clone were copied from `original`, before any
    // hook; a component with derived state that is not an authored field copies it here.
    virtual void copyStateFrom(const Component& original) { (void)original; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool destroyPending_ = false;
};

}  // namespace engine
