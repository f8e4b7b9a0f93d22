#pragma once
// GameObject: a named node of a scene (or of a template) with a transform, components and children.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Engine;
class Scene;

class GameObject final : public Object {
public:
    // A detached object (no scene, no hooks): the start of a template or of an object tree
    // built by code and then handed to a scene with Scene::adopt.
    // `componentRoom`: the components it will have, its transform included (a clone knows).
    static std::unique_ptr<GameObject> create(std::string name, bool rectTransform = false, std::size_t componentRoom = 1);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    int layer() const { return layer_; }
    void setLayer(int layer);
    // Rises whenever any object's layer changes.
    static std::uint64_t layerChangesEverywhere() { return layerChangesEverywhere_; }
    // Sets the layer of this object and every descendant.
    void setLayerRecursively(int layer);

    bool activeSelf() const { return activeSelf_; }
    // Active itself and under active parents, and part of a scene.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() const { return *transform_; }
    template <class T>
    T& rectTransform() const { return static_cast<T&>(*transform_); }
    bool hasRectTransform() const { return rectTransform_; }

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        attach(std::move(component));
        return result;
    }
    // Attaches an already made component (used by loading and cloning).
    Component& attach(std::unique_ptr<Component> component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->isBeingDestroyed()) return found;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_)
            if (auto* found = dynamic_cast<T*>(c.get()); found && !c->isBeingDestroyed()) result.push_back(found);
        return result;
    }
    // Calls `visit` with each live component of type T in order, without building a list (the
    // frame's hot paths). Components added meanwhile are visited too.
    template <class T, class Visit>
    void forEachComponent(Visit&& visit) const {
        for (std::size_t i = 0; i < components_.size(); ++i)
            if (auto* found = dynamic_cast<T*>(components_[i].get()); found && !components_[i]->isBeingDestroyed())
                visit(*found);
    }
    // This object first, then descendants depth first; inactive ones only with includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeSelf_ || !scene_)
            if (T* own = getComponent<T>()) return own;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf_) continue;
            if (T* found = child->getComponentInChildren<T>(includeInactive)) return found;
        }
        return nullptr;
    }
    // The same into `out` (cleared first), whose capacity is kept by the caller.
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        collectInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        collectInChildren<T>(result, includeInactive);
        return result;
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* found = o->getComponent<T>()) return found;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Descendant by a path of child names separated by '/', or nullptr. "" is this object.
    GameObject* find(std::string_view path) const;
    // Moves this object under `parent` (nullptr: a root of its scene). See Transform::setParent.
    void setParent(GameObject* parent, bool keepWorld = true);
    // Room for this many children, so that moving objects under this one allocates nothing.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    // Puts a detached tree under this object; it becomes live with this object's scene.
    GameObject& addChild(std::unique_ptr<GameObject> child);
    // Position among its siblings.
    std::size_t siblingIndex() const;

    // The scene this object lives in, or nullptr for templates and detached trees.
    Scene* scene() const { return scene_; }
    Engine* engine() const;

    // Removes the object and its descendants at the end of the frame.
    void destroy();
    bool isBeingDestroyed() const { return destroyPending_; }
    // Keeps this root object (and its tree) alive when another scene is loaded.
    void keepAcrossScenes();

private:
    friend class Scene;
    friend class Transform;
    friend class Component;
    GameObject(std::string name, bool rectTransform, std::size_t componentRoom);

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeSelf_ && scene_) return;
        forEachComponent<T>([&out](T& c) { out.push_back(&c); });
        for (const auto& child : children_) child->collectInChildren<T>(out, includeInactive);
    }
    std::unique_ptr<GameObject> detachFromParent();

    std::string name_;
    int layer_ = 0;
    static inline std::uint64_t layerChangesEverywhere_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    bool rectTransform_ = false;
    Transform* transform_ = nullptr;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

}  // namespace engine
