#pragma once
// Scene: the live objects of one loaded scene, the behaviours that get hooks, its routines and
// its systems (physics world, renderer...).
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_system.h"

namespace engine {

class Engine;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    // Position in the project's scene list; -1 for the scene of kept objects.
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return engine_; }
    // The scene file's "settings" object (layers read their own keys), or an empty object.
    const Json& settings() const { return settings_; }

    // A new empty object, live at once (a root when parent is nullptr).
    GameObject& createObject(std::string name, GameObject* parent = nullptr, bool rectTransform = false);
    // Makes a detached tree part of this scene under `parent`; its hooks run now.
    GameObject& adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // An object by path from a root ("Canvas/HUD/Score"), or by name at any depth when the path
    // has no '/'. Only active objects are found, as the game expects of a search.
    GameObject* find(std::string_view path) const;
    // Every live object's component of type T, in hierarchy order.
    template <class T>
    std::vector<T*> findAll(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& root : roots_)
            for (T* c : root->getComponentsInChildren<T>(includeInactive)) result.push_back(c);
        return result;
    }

    template <class T>
    T* system() const {
        for (const auto& [type, system] : systems_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
        return nullptr;
    }
    const std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>>& systems() const { return systems_; }

    RoutineScheduler& routines() { return routines_; }
    // Live objects, counting every descendant.
    std::size_t objectCount() const { return objectCount_; }

    // The phases of a frame, called by Engine in its written order.
    void runPendingStarts();
    void dispatchPhysicsStep();
    void dispatchFrame();
    void flushRemovals();
    // Removes every object now, with their hooks (scene unload, shutdown).
    void unloadAll();

    // Hands a root object (with its tree) to another scene, keeping it live.
    void moveRootTo(GameObject& root, Scene& target);

private:
    friend class GameObject;
    friend class Behaviour;
    friend class Component;
    friend class Engine;

    void enter(GameObject& object);                  // a detached tree joins the scene
    void refresh(GameObject& object);                // applies active/enabled changes to a tree
    void refreshBehaviour(Behaviour& behaviour);
    void registerComponent(Component& component);    // a component added to a live object
    void queueRemoval(GameObject& object);
    void queueRemoval(Component& component);
    void removeNow(GameObject& object);
    void retire(GameObject& object);                 // runs the removal hooks of a tree
    void forget(GameObject& object);                 // drops a tree from the behaviour lists

    Engine& engine_;
    std::string name_;
    int buildIndex_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> behaviours_;             // creation order; nullptr once removed
    std::vector<Behaviour*> pendingStarts_;
    // The lists the outermost refresh walks in, kept from call to call so that moving an object
    // (once a physics step, as the course migrates) allocates nothing.
    std::vector<Behaviour*> refreshTouched_;
    std::vector<GameObject*> refreshStack_;
    std::vector<GameObject*> enterStack_;
    bool refreshing_ = false;
    static constexpr std::size_t kRemovalRoom = 128;
    std::vector<Ref<GameObject>> removals_;
    std::vector<Ref<Component>> componentRemovals_;
    std::vector<Ref<GameObject>> removingObjects_;  // the removals a flush works through
    std::vector<Ref<Component>> removingComponents_;
    bool flushingRemovals_ = false;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> systems_;
    RoutineScheduler routines_;
    std::size_t objectCount_ = 0;
    std::size_t removedBehaviours_ = 0;
    Json settings_ = Json::object();
};

}  // namespace engine
