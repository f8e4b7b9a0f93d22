#pragma once
// Engine: the scenes, content stores, time and the frame loop of one running game.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/assets.h"
#include "engine/core/content.h"
#include "engine/core/project_settings.h"
#include "engine/core/scene.h"
#include "engine/core/template_store.h"
#include "engine/core/time.h"

namespace engine {

class Engine {
public:
    // Reads project.json from the content folders (ContentError when it is broken).
    explicit Engine(Content content);
    Engine(Content content, ProjectSettings project);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    const Content& content() const { return assets_.content(); }
    AssetStore& assets() { return assets_; }
    TemplateStore& templates() { return templates_; }
    const ProjectSettings& project() const { return project_; }

    // The loaded scene (an empty one named "" before the first load).
    Scene& scene() { return *scene_; }
    const Scene& scene() const { return *scene_; }
    // Objects kept across scene changes live here.
    Scene& keptScene() { return *kept_; }

    // Asks for a scene of the project's list; it replaces the current one at the end of this
    // frame, after the frame's removals. Kept objects survive. Unknown scenes throw ContentError.
    void loadScene(int buildIndex);
    void loadScene(std::string_view name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // Loads a scene at once (start-up, tests).
    void loadSceneNow(std::string_view name);
    // Called with a scene's name once the old scene has gone and before the new one's objects
    // arrive. A new scene also starts on a whole physics step, so that what it plays does not
    // hang on the frames before.
    void setSceneBuildHook(std::function<void(std::string_view)> hook) { sceneBuildHook_ = std::move(hook); }

    // A live copy of a template (or of any object) in the current scene, under `parent` when given,
    // keeping the original's local placement.
    GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
    // The same, placed at a world position and rotation.
    GameObject& instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    // An active object by path or name in the current scene, then among the kept objects.
    GameObject* find(std::string_view path) const;
    void keepAcrossScenes(GameObject& object);

    // Engine-wide services (input, audio device, preference store...), one per type.
    template <class T>
    T* service() const {
        for (const auto& [type, service] : services_)
            if (type == std::type_index(typeid(T))) return static_cast<T*>(service.get());
        return nullptr;
    }
    template <class T>
    T& setService(std::shared_ptr<T> service) {
        T& result = *service;
        for (auto& [type, existing] : services_)
            if (type == std::type_index(typeid(T))) {
                existing = std::move(service);
                return result;
            }
        services_.emplace_back(std::type_index(typeid(T)), std::move(service));
        return result;
    }
    // Puts `service` in the place of the T in use, and hands that one back (empty when none).
    template <class T>
    std::shared_ptr<T> swapService(std::shared_ptr<T> service) {
        for (auto& [type, existing] : services_)
            if (type == std::type_index(typeid(T))) {
                std::shared_ptr<T> previous = std::static_pointer_cast<T>(existing);
                existing = std::move(service);
                return previous;
            }
        services_.emplace_back(std::type_index(typeid(T)), std::move(service));
        return {};
    }

    // One frame of `realSeconds` of real time, in the written order: input, physics steps,
    // frame hooks and routines, rendering, removals, scene change.
    void runFrame(double realSeconds);
    // One physics step by itself (tests); runFrame runs these as time allows.
    void runPhysicsStep();

    void quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Runs onApplicationQuit of every running behaviour, kept ones first; once only.
    void runQuitHooks();

    // Live objects in the current scene and the kept scene.
    std::size_t objectsAlive() const { return scene_->objectCount() + kept_->objectCount(); }
    // When on, the duration of every physics step is kept (seconds), for statistics.
    void recordStepTimes(bool on) { recordStepTimes_ = on; }
    const std::vector<float>& stepTimes() const { return stepTimes_; }
    // With the step times: the heap allocations of each step on the main thread (counted while
    // engine::allocations counting is on).
    const std::vector<std::uint32_t>& stepAllocations() const { return stepAllocations_; }
    // Marks the physics step under way as one that adds to the world (the course builder's
    // steps; a copy of a template made during a step marks its step itself): statistics count
    // the allocations of such steps apart from the others.
    void noteStepBuilds() { stepBuilds_ = true; }
    // With the step times: 1 for each step that was marked, else 0.
    const std::vector<std::uint8_t>& stepBuilt() const { return stepBuilt_; }
    // Marks the physics step under way as one outside play (a game ending, its menu up, the
    // hand-over to the next): counted apart too. Outside a step it does nothing.
    void noteStepOutOfPlay() { stepOutOfPlay_ = stepOutOfPlay_ || time_.inPhysicsStep(); }
    // With the step times: 1 for each step so marked, else 0.
    const std::vector<std::uint8_t>& stepOutOfPlay() const { return stepOutOfPlayRecord_; }

private:
    std::vector<std::unique_ptr<GameObject>> buildScene(const std::string& name, Json& settings);
    void switchScene();
    template <class F>
    void forEachScene(F&& f) {
        f(*kept_);
        f(*scene_);
    }

    ProjectSettings project_;
    Time time_;
    AssetStore assets_;
    TemplateStore templates_;
    std::unique_ptr<Scene> kept_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingScene_;
    std::function<void(std::string_view)> sceneBuildHook_;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services_;
    bool quitRequested_ = false;
    bool quitHooksRun_ = false;
    bool recordStepTimes_ = false;
    std::vector<float> stepTimes_;
    std::vector<std::uint32_t> stepAllocations_;
    std::vector<std::uint8_t> stepBuilt_;
    bool stepBuilds_ = false;
    std::vector<std::uint8_t> stepOutOfPlayRecord_;
    bool stepOutOfPlay_ = false;
};

}  // namespace engine
