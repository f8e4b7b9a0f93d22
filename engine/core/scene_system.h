#pragma once
// SceneSystem: a per-scene service that a layer plugs into the frame (physics world, renderer,
// interface events). Every scene gets one instance of each registered system, in registration order
// (the engine layers' order is listed in engine/layers/register_layers.h).
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;

    // Start of a frame, before its physics steps (input is delivered here).
    virtual void beginFrame() {}
    // One physics step: after the behaviours' onPhysicsStep and the routines waiting for it.
    virtual void beforeSimulation(float step) { (void)step; }
    virtual void simulate(float step) { (void)step; }
    // Contact and trigger reports go out here.
    virtual void afterSimulation(float step) { (void)step; }
    // After onFrame and the frame's routines: draw.
    virtual void render() {}
    // An object of the scene is about to be freed (its hooks have run).
    virtual void onObjectRemoved(GameObject& object) { (void)object; }
    // A live tree has just moved into this scene from another (kept across scenes); its
    // behaviours keep running and get no enable hooks.
    virtual void onTreeArrived(GameObject& root) { (void)root; }
};

class SceneSystems {
public:
    using Factory = std::function<std::unique_ptr<SceneSystem>(Scene&)>;

    // Every scene made after this call gets a T, built as T(Scene&).
    template <class T>
    static void add() {
        for (const auto& entry : factories())
            if (entry.first == std::type_index(typeid(T))) return;
        factories().emplace_back(std::type_index(typeid(T)),
                                 [](Scene& scene) { return std::unique_ptr<SceneSystem>(std::make_unique<T>(scene)); });
    }
    static std::vector<std::pair<std::type_index, Factory>>& factories();
};

}  // namespace engine
