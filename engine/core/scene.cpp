#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/outermost_pass.h"

namespace engine {

// A function-local static is built on first use, so add() works even when called during the
// start-up of other static objects.
std::vector<std::pair<std::type_index, SceneSystems::Factory>>& SceneSystems::factories() {
    static std::vector<std::pair<std::type_index, Factory>> instance;
    return instance;
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex), routines_(engine.time()) {
    // Each run loads its scene afresh: the removal queues start with room for a busy step's
    // removals (a mine and its blast, the pieces the ball has left behind), so that queueing one
    // in a step allocates nothing.
    for (auto* queue : {&removals_, &removingObjects_}) queue->reserve(kRemovalRoom);
    for (auto* queue : {&componentRemovals_, &removingComponents_}) queue->reserve(kRemovalRoom);
    for (const auto& [type, factory] : SceneSystems::factories()) systems_.emplace_back(type, factory(*this));
}

Scene::~Scene() {
    // Objects go before the systems they are registered with.
    roots_.clear();
    systems_.clear();
}

GameObject& Scene::createObject(std::string name, GameObject* parent, bool rectTransform) {
    return adopt(GameObject::create(std::move(name), rectTransform), parent);
}

GameObject& Scene::adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    if (parent && parent->scene_ == this) return parent->addChild(std::move(tree));
    // The reference is taken before the move empties `tree`; the object itself stays at the same
    // address.
    GameObject& added = *tree;
    tree->parent_ = nullptr;
    roots_.push_back(std::move(tree));
    enter(added);
    return added;
}

GameObject* Scene::find(std::string_view path) const {
    if (path.find('/') != std::string_view::npos) {
        // For "Canvas/HUD/Score" the root name is "Canvas" and "HUD/Score" is looked up below it.
        // Roots may share a name, so a miss under one goes on to the next.
        std::string_view rootName = path.substr(0, path.find('/'));
        for (const auto& root : roots_)
            if (root->name_ == rootName && root->activeInHierarchy_)
                if (GameObject* found = root->find(path.substr(rootName.size() + 1)); found && found->activeInHierarchy_)
                    return found;
        return nullptr;
    }
    // Depth first over the active objects.
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first root, and later the first child, is popped first: the
    // match returned is the earliest in hierarchy order.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_) continue;
        if (o->name_ == path) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

void Scene::enter(GameObject& object) {
    // Joins the lists first for the whole tree, so that every object exists before any hook runs.
    // No hook runs during the walk, so one list serves every call.
    std::vector<GameObject*>& stack = enterStack_;
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = this;
        ++objectCount_;
        for (auto& c : o->components_) {
            c->owner_ = o;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->listIndex_ = behaviours_.size();
                behaviours_.push_back(b);
            }
        }
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    refresh(object);
}

void Scene::registerComponent(Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        b->listIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        refreshBehaviour(*b);
    }
}

void Scene::refresh(GameObject& object) {
    // A refresh started by a hook of this one walks in lists of its own.
    std::vector<Behaviour*> nestedTouched;
    std::vector<GameObject*> nestedStack;
    const OutermostPass pass(refreshing_);
    std::vector<Behaviour*>& touched = pass.outermost() ? refreshTouched_ : nestedTouched;
    std::vector<GameObject*>& stack = pass.outermost() ? refreshStack_ : nestedStack;
    touched.clear();
    stack.assign(1, &object);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        const bool wasActive = o->activeInHierarchy_;
        const bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
        o->activeInHierarchy_ = o->scene_ == this && o->activeSelf_ && parentActive;
        if (wasActive && !o->activeInHierarchy_) routines_.stopAllOnObject(*o);
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) touched.push_back(b);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (Behaviour* b : touched) refreshBehaviour(*b);
}

void Scene::refreshBehaviour(Behaviour& b) {
    GameObject& o = b.gameObject();
    if (o.scene_ != this) {
        // The object moved to another scene (kept across scenes, perhaps from a hook just now).
        if (o.scene_) o.scene_->refreshBehaviour(b);
        return;
    }
    if (b.listIndex_ == static_cast<std::size_t>(-1)) return;  // retired
    if (o.activeInHierarchy_ && !b.created_) {
        // Set before the hook: if onCreate triggers another refresh of this behaviour, it is not
        // created twice.
        b.created_ = true;
        b.onCreate();
        if (o.scene_ != this) {
            if (o.scene_) o.scene_->refreshBehaviour(b);
            return;
        }
    }
    // Worked out after onCreate, which may have disabled the behaviour or deactivated its object.
    // In that case onEnable is skipped.
    const bool shouldRun = o.activeInHierarchy_ && b.enabled_ && o.scene_ == this;
    if (shouldRun && !b.running_) {
        b.running_ = true;
        b.onEnable();
        // running_ is tested again because onEnable may have switched the behaviour off.
        // startQueued_ keeps it from being queued twice when it is toggled before its start.
        if (!b.started_ && !b.startQueued_ && b.running_) {
            b.startQueued_ = true;
            pendingStarts_.push_back(&b);
        }
    } else if (!shouldRun && b.running_) {
        b.running_ = false;
        b.onDisable();
    }
}

void Scene::runPendingStarts() {
    // Starts queued by these starts run in the same pass. A behaviour switched off before its
    // start stays queued until it runs again.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        // Read by index and copied out, since an onStart that enables other behaviours can grow
        // the vector and move its storage.
        Behaviour* b = pendingStarts_[i];
        if (!b || !b->running_) continue;
        // The slot is emptied before onStart, so this behaviour is no longer in the queue while
        // its hook runs.
        pendingStarts_[i] = nullptr;
        b->startQueued_ = false;
        if (!b->started_) {
            b->started_ = true;
            b->onStart();
        }
    }
    std::erase(pendingStarts_, nullptr);
}

void Scene::dispatchPhysicsStep() {
    // Behaviours added during the pass get their first step next time (after their onStart).
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        // started_ holds a behaviour back until runPendingStarts() has reached it, even if it is
        // already enabled.
        if (b && b->running_ && b->started_) b->onPhysicsStep();
    }
}

void Scene::dispatchFrame() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->running_ && b->started_) b->onFrame();
    }
}

// Queued as a weak handle, so queuing the same object twice is harmless: after the first removal
// the second handle yields null.
void Scene::queueRemoval(GameObject& object) { removals_.emplace_back(object); }

void Scene::queueRemoval(Component& component) { componentRemovals_.emplace_back(component); }

void Scene::retire(GameObject& object) {
    // Removal hooks for the whole tree, parents first; the objects still exist for the hooks.
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        order.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // The whole tree is marked inactive and its routines are stopped before the first hook runs,
    // so no hook finds a sibling or child still active.
    for (GameObject* o : order) {
        o->destroyPending_ = true;
        o->activeInHierarchy_ = false;
        routines_.stopAllOnObject(*o);
    }
    for (GameObject* o : order)
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                if (b->running_) {
                    b->running_ = false;
                    b->onDisable();
                }
                if (b->created_) b->onDestroy();
            }
    // Systems are told last, when the tree's hooks have finished but its objects can still be
    // read.
    for (GameObject* o : order)
        for (auto& [type, system] : systems_) system->onObjectRemoved(*o);
}

void Scene::forget(GameObject& object) {
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        --objectCount_;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                // The slot is cleared only if it still holds this behaviour, so a second call
                // neither wipes another entry nor counts the hole twice.
                if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b) {
                    behaviours_[b->listIndex_] = nullptr;
                    ++removedBehaviours_;
                }
                b->listIndex_ = static_cast<std::size_t>(-1);
                // The pending list holds raw pointers, so the entry is blanked before the
                // behaviour can be freed or handed to another scene.
                if (b->startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
                b->startQueued_ = false;
            }
        for (auto& child : o->children_) stack.push_back(child.get());
    }
}

void Scene::removeNow(GameObject& object) {
    // The order matters: hooks need the objects and their list entries, and the lists must drop
    // their raw pointers before the memory goes.
    retire(object);
    forget(object);
    object.detachFromParent();  // the tree is freed here
}

void Scene::flushRemovals() {
    // Removal hooks may remove more: go on until nothing is left to remove.
    // The lists worked through trade buffers with the queues, so that both keep their capacity
    // and queueing a removal in a step allocates nothing; a flush from a hook has lists of its own.
    std::vector<Ref<GameObject>> nestedObjects;
    std::vector<Ref<Component>> nestedComponents;
    const OutermostPass pass(flushingRemovals_);
    std::vector<Ref<GameObject>>& objects = pass.outermost() ? removingObjects_ : nestedObjects;
    std::vector<Ref<Component>>& components = pass.outermost() ? removingComponents_ : nestedComponents;
    while (!removals_.empty() || !componentRemovals_.empty()) {
        objects.clear();
        objects.swap(removals_);
        for (const Ref<GameObject>& ref : objects)
            if (GameObject* o = ref.get(); o && o->scene_ == this) removeNow(*o);

        components.clear();
        components.swap(componentRemovals_);
        for (const Ref<Component>& ref : components) {
            Component* c = ref.get();
            if (!c) continue;
            GameObject& owner = c->gameObject();
            if (auto* b = dynamic_cast<Behaviour*>(c)) {
                routines_.stopAllOf(*b);
                if (b->running_) {
                    b->running_ = false;
                    b->onDisable();
                }
                if (b->created_) b->onDestroy();
                if (b->listIndex_ < behaviours_.size() && behaviours_[b->listIndex_] == b) {
                    behaviours_[b->listIndex_] = nullptr;
                    ++removedBehaviours_;
                }
                if (b->startQueued_) std::replace(pendingStarts_.begin(), pendingStarts_.end(), b, static_cast<Behaviour*>(nullptr));
            }
            owner.transform().noteLayoutChange();
            std::erase_if(owner.components_, [c](const auto& own) { return own.get() == c; });
        }
    }
    // Starts of removed behaviours left holes; no start pass is running at the end of a frame.
    std::erase(pendingStarts_, nullptr);
    // Compact the behaviour list once enough holes have built up.
    if (removedBehaviours_ > 64 && removedBehaviours_ * 4 > behaviours_.size()) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->listIndex_ = i;
        removedBehaviours_ = 0;
    }
}

void Scene::unloadAll() {
    // A removal hook can create new roots, so the sweep is repeated while any remain. The limit of
    // 16 rounds stops hooks that keep creating objects from looping forever.
    for (int guard = 0; guard < 16 && !roots_.empty(); ++guard) {
        for (const auto& root : roots_) removals_.emplace_back(*root);
        flushRemovals();
    }
}

void Scene::moveRootTo(GameObject& root, Scene& target) {
    if (root.parent_ || root.scene_ != this || &target == this) return;
    // Drops the tree from this scene's lists and count without running hooks; the loop below
    // enters it in the target's.
    forget(root);
    std::unique_ptr<GameObject> tree = root.detachFromParent();
    routines_.transferTree(root, target.routines_);
    GameObject& moved = *tree;
    target.roots_.push_back(std::move(tree));
    std::vector<GameObject*> stack{&moved};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = &target;
        ++target.objectCount_;
        for (auto& c : o->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
                b->listIndex_ = target.behaviours_.size();
                target.behaviours_.push_back(b);
                // forget() took the behaviour out of this scene's start queue, so one that is
                // enabled but not yet started is queued again in the target.
                if (b->running_ && !b->started_) {
                    b->startQueued_ = true;
                    target.pendingStarts_.push_back(b);
                }
            }
        for (auto& child : o->children_) stack.push_back(child.get());
    }
    for (auto& [type, system] : target.systems_) system->onTreeArrived(moved);
}

}  // namespace engine
