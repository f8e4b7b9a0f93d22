/*
 * Runs the game: it owns the current scene and a second one for objects kept across scene changes,
 * and drives both through each frame. runFrame advances the clocks, runs as many fixed physics
 * steps as the game time allows, then the frame hooks, rendering and removals. Scene changes asked
 * for through loadScene wait for the end of the frame, while loadSceneNow switches at once. New
 * objects come from buildScene or as clones from instantiate, and join a scene through adopt.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/allocation_counter.h"
#include "engine/core/cloning.h"
#include "engine/core/content_error.h"
#include "engine/core/object_loader.h"
#include "engine/core/task_worker.h"

namespace engine {

// content is passed on as a copy, not moved: the order in which arguments are evaluated is not
// fixed, and a move could empty it before ProjectSettings::load reads it.
Engine::Engine(Content content) : Engine(content, ProjectSettings::load(content)) {}

Engine::Engine(Content content, ProjectSettings project)
    : project_(std::move(project)), assets_(std::move(content)), templates_(assets_, &project_) {
    time_.setFixedDeltaTime(project_.fixedStep);
    time_.setMaximumDeltaTime(project_.maximumDeltaTime);
    // Both scenes exist from the start, so code may use the pointers before anything is loaded.
    // Index -1 marks a scene that is not in the project's list.
    kept_ = std::make_unique<Scene>(*this, "kept", -1);
    scene_ = std::make_unique<Scene>(*this, "", -1);
}

Engine::~Engine() {
    // Both scenes are emptied before either is destroyed, so both pointers are still valid while
    // objects go.
    scene_->unloadAll();
    kept_->unloadAll();
    scene_.reset();
    kept_.reset();
    // Templates and assets may hold resources of the services (GL buffers of the render device):
    // they go first, then the services, last registered first.
    templates_.clear();
    assets_.clear();
    while (!services_.empty()) services_.pop_back();
}

void Engine::loadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= project_.scenes.size())
        throw ContentError("project.json", "/scenes", "no scene with index " + std::to_string(buildIndex));
    // Only notes the request. A later call in the same frame replaces it, and runFrame acts on it
    // at its end.
    pendingScene_ = buildIndex;
}

void Engine::loadScene(std::string_view name) {
    auto index = project_.sceneIndex(name);
    if (!index) throw ContentError("project.json", "/scenes", "no scene named '" + std::string(name) + "'");
    pendingScene_ = *index;
}

// Builds the root objects without putting them in a scene. settings is written only when the file
// has that key, so the caller supplies the default.
std::vector<std::unique_ptr<GameObject>> Engine::buildScene(const std::string& name, Json& settings) {
    const std::string file = "scenes/" + name + ".json";
    Json json = content().readJson(file);
    LoadContext context(file, assets_, &templates_);
    if (!json.is_object()) context.fail("expected an object with \"objects\"");
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "objects" && it.key() != "settings") {
            LoadContext::Scope scope(context, it.key());
            context.fail("unknown key '" + it.key() + "' of a scene");
        }
    if (auto s = json.find("settings"); s != json.end()) {
        LoadContext::Scope scope(context, "settings");
        if (!s->is_object()) context.fail("expected an object");
        settings = *s;
    }
    std::vector<std::unique_ptr<GameObject>> roots;
    auto objects = json.find("objects");
    // Opened before the check, so that a missing list is also reported under "objects". The loop
    // below relies on fail() not returning.
    LoadContext::Scope scope(context, "objects");
    if (objects == json.end() || !objects->is_array()) context.fail("expected an array of object entries");
    ObjectLoader loader(context, &project_);
    for (std::size_t i = 0; i < objects->size(); ++i) {
        LoadContext::Scope item(context, i);
        roots.push_back(loader.build((*objects)[i]));
        context.addRoot(*roots.back());
    }
    // Runs once every root is built and known to the context, so deferred work does not depend on
    // the order of objects in the file.
    context.runDeferred();
    return roots;
}

void Engine::loadSceneNow(std::string_view name) {
    auto index = project_.sceneIndex(name);
    if (!index) throw ContentError("project.json", "/scenes", "no scene named '" + std::string(name) + "'");
    pendingScene_ = *index;
    switchScene();
}

void Engine::switchScene() {
    const int index = *pendingScene_;
    // Cleared before the build: if the file is faulty, the exception leaves the current scene in
    // place and the next frame does not try again. A request made during the switch is kept for
    // later.
    pendingScene_.reset();
    const std::string& name = project_.scenes[static_cast<std::size_t>(index)];
    // The new scene is read completely before the old one goes, so a content fault leaves no half scene.
    Json settings = Json::object();
    auto roots = buildScene(name, settings);
    scene_->unloadAll();
    // The old Scene is destroyed before the new one is constructed; scene_ is null in between.
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, name, index);
    scene_->settings_ = std::move(settings);
    // Drops the time left over from the old scene, so the new one does not begin with physics time
    // it never ran.
    time_.physicsAccumulator_ = 0.0;
    // The hook finds the new scene with its settings in place but still without objects.
    if (sceneBuildHook_) sceneBuildHook_(name);
    for (auto& root : roots) scene_->adopt(std::move(root));
}

GameObject& Engine::instantiate(const GameObject& original, Transform* parent) {
    // Noted only inside a physics step; runPhysicsStep records the flag and clears it at the
    // step's end.
    if (time_.inPhysicsStep_) stepBuilds_ = true;
    // The clone goes where its parent lives, which may be the kept scene. Without a parent, or
    // with one that is in no scene, the current scene takes it.
    Scene& target = parent && parent->scene() ? *parent->scene() : *scene_;
    return target.adopt(cloneTree(original), parent ? &parent->gameObject() : nullptr);
}

GameObject& Engine::instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
    if (time_.inPhysicsStep_) stepBuilds_ = true;
    // The clone is placed while still detached, so that it already stands in its final place when
    // adopt brings it into the scene.
    std::unique_ptr<GameObject> clone = cloneTree(original);
    Transform& t = clone->transform();
    if (parent) {
        t.setLocalPosition(parent->inverseTransformPoint(position));
        // position and rotation are in world space and are turned into the parent's. With the
        // parent turned by 90 degrees about an axis and 90 degrees about the same axis asked for,
        // the local rotation is none. The scale stays as cloned.
        t.setLocalRotation(glm::inverse(parent->rotation()) * rotation);
    } else {
        t.setLocalPosition(position);
        t.setLocalRotation(rotation);
    }
    Scene& target = parent && parent->scene() ? *parent->scene() : *scene_;
    return target.adopt(std::move(clone), parent ? &parent->gameObject() : nullptr);
}

GameObject* Engine::find(std::string_view path) const {
    // The current scene is asked first, so its object wins over a kept one at the same path.
    if (GameObject* found = scene_->find(path)) return found;
    return kept_->find(path);
}

void Engine::keepAcrossScenes(GameObject& object) {
    // Scenes hand over whole trees, so keeping a child keeps its root and everything under it. A
    // tree that is in no scene, or already kept, is left alone.
    GameObject* root = &object;
    while (root->parent()) root = root->parent();
    if (root->scene() && root->scene() != kept_.get()) root->scene()->moveRootTo(*root, *kept_);
}

void GameObject::keepAcrossScenes() {
    if (Engine* e = engine()) e->keepAcrossScenes(*this);
}

void Engine::runQuitHooks() {
    if (quitHooksRun_) return;
    // Set before the hooks run, so that a hook leading back here does not start them again.
    quitHooksRun_ = true;
    forEachScene([](Scene& s) {
        for (Behaviour* behaviour : s.findAll<Behaviour>())
            if (behaviour->isActiveAndEnabled()) behaviour->onApplicationQuit();
    });
}

// Runs one fixed step in a set order: pending starts, step hooks, waiting routines, the systems'
// simulation, then the routines waiting for the step's end.
void Engine::runPhysicsStep() {
    const auto started = std::chrono::steady_clock::now();
    const std::uint64_t allocationsBefore = allocations::countOnThisThread();
    const float step = time_.fixedDeltaTime_;
    time_.inPhysicsStep_ = true;
    // The clock moves first, so the hooks of this step already see its time and count.
    time_.fixedTime_ += step;
    ++time_.physicsStepCount_;
    forEachScene([](Scene& s) { s.runPendingStarts(); });
    forEachScene([](Scene& s) { s.dispatchPhysicsStep(); });
    forEachScene([](Scene& s) { s.routines().resumePhysicsStepWaiters(); });
    forEachScene([step](Scene& s) {
        // Within a scene every system finishes one phase before any begins the next. The scenes
        // themselves go one after the other, each through all three phases.
        for (auto& [type, system] : s.systems()) system->beforeSimulation(step);
        for (auto& [type, system] : s.systems()) system->simulate(step);
        for (auto& [type, system] : s.systems()) system->afterSimulation(step);
    });
    forEachScene([](Scene& s) { s.routines().resumeEndOfPhysicsStepWaiters(); });
    time_.inPhysicsStep_ = false;
    if (recordStepTimes_) {
        const auto stepAllocations = allocations::countOnThisThread() - allocationsBefore;
        // The four lists grow together, so one index means the same step in all of them.
        stepTimes_.push_back(std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count());
        stepAllocations_.push_back(static_cast<std::uint32_t>(stepAllocations));
        stepBuilt_.push_back(stepBuilds_ ? 1 : 0);
        stepOutOfPlayRecord_.push_back(stepOutOfPlay_ ? 1 : 0);
    }
    stepBuilds_ = false;
    stepOutOfPlay_ = false;
}

void Engine::runFrame(double realSeconds) {
    // Negative time counts as zero, and so does NaN, because std::max returns its first argument
    // when the comparison fails.
    realSeconds = std::max(0.0, realSeconds);
    // The cap applies before the time scale: 1 real second with a maximum of 0.1 and a scale of 2
    // gives 0.2 of game time. The unscaled clock still gets the full second.
    const double scaled = std::min(realSeconds, static_cast<double>(time_.maximumDeltaTime_)) * time_.timeScale_;
    time_.unscaledDeltaTime_ = static_cast<float>(realSeconds);
    time_.unscaledTime_ += realSeconds;
    time_.deltaTime_ = static_cast<float>(scaled);
    time_.time_ += scaled;
    ++time_.frameCount_;

    // Background work done inline (no threads) hands its results over here, as threads would
    // have done meanwhile.
    handOverInlineTasks();
    // 1. Input.
    forEachScene([](Scene& s) {
        for (auto& [type, system] : s.systems()) system->beginFrame();
    });
    // 2. Physics steps as the frame's game time allows.
    time_.physicsAccumulator_ += scaled;
    const double step = time_.fixedDeltaTime_;
    // With a step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over; a next frame of
    // 0.03 makes 0.04 and runs two more. The small tolerance keeps rounding from putting off a
    // step that is due. The loop needs a step above zero to end.
    while (time_.physicsAccumulator_ + 1e-9 >= step) {
        time_.physicsAccumulator_ -= step;
        runPhysicsStep();
    }
    // 3. Frame hooks and the routines waiting for a frame or for seconds.
    forEachScene([](Scene& s) { s.runPendingStarts(); });
    forEachScene([](Scene& s) { s.dispatchFrame(); });
    forEachScene([](Scene& s) { s.routines().resumeFrameWaiters(); });
    // 4. Render.
    forEachScene([](Scene& s) {
        for (auto& [type, system] : s.systems()) system->render();
    });
    // 5. Removals, then a requested scene change.
    forEachScene([](Scene& s) { s.flushRemovals(); });
    // Comes last, so no scene is replaced while its hooks, systems or removals are still being run
    // by this frame.
    if (pendingScene_) switchScene();
}

}  // namespace engine
