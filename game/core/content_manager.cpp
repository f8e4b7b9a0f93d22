#include "game/core/content_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/run_conductor.h"
#include "game/core/run_state.h"

namespace game {

namespace {
constexpr const char* kRootName = "Content";
// The course's objects standing at once (up to about 450 on the busiest backgrounds) fit under
// either root: the course migrates between the two one object a step without their lists growing.
constexpr std::size_t kRootRoom = 1024;

void destroyRemovableChildren(engine::Transform& root) {
    // The count is taken once and the index keeps rising, so this relies on destroy() leaving the
    // child list intact during the loop.
    const std::size_t count = root.childCount();
    for (std::size_t i = 0; i < count; ++i) {
        engine::GameObject& child = root.child(i).gameObject();
        if (ContentManager::isRemovableLayer(child.layer())) child.destroy();
    }
}
}  // namespace

void ContentManager::onCreate() {
    runStateOf(*this).setMain(*this);
    engine::GameObject& self = gameObject();
    engine::Scene& scene = *self.scene();
    engine::Transform* filling = nullptr;
    if (self.children().empty())
        filling = &scene.createObject(kRootName).transform();
    else
        filling = &self.children().front()->transform();  // authored start content becomes course
    engine::GameObject& emptied = scene.createObject(kRootName, &self);
    old = &emptied.transform();
    filling->setParent(&transform(), true);
    filling->gameObject().reserveChildren(kRootRoom);
    emptied.reserveChildren(kRootRoom);
    current = filling;
    runStateOf(*this).content = current;
    runStateOf(*this).offsetSum = glm::vec3(0.0f);
}

void ContentManager::onStart() {
    if (const RunState& run = runStateOf(*this); run.ball) player = run.ball;
}

void ContentManager::onDestroy() {
    RunState& run = runStateOf(*this);
    if (run.main<ContentManager>().get() == this) {
        run.content.reset();
        run.releaseMain(*this);
    }
}

void ContentManager::onPhysicsStep() {
    if (!old || !current) return;
    // Migration: one object per step, removing it when it lies behind the ball.
    if (old->childCount() > 0) {
        engine::Transform& child = old->child(0);
        engine::GameObject& object = child.gameObject();
        if (isRemovableLayer(object.layer()) && child.position().z < destroyDistance) object.destroy();
        child.setParent(current.get(), true);
    }
    const RunState& run = runStateOf(*this);
    if (!player && run.ball) player = run.ball;
    if (!player) return;
    // No shifts while the ball falls out of the course.
    if (const RunConductor* play = run.conductor(); play && player->position().y < play->deathHeight()) return;
    if (player->position().z > offsetDistance) doOffset(0.0f, 0.0f, -offsetDistance);
    if (player->position().x < -offsetDistance) doOffset(offsetDistance, 0.0f, 0.0f);
    if (player->position().x > offsetDistance) doOffset(-offsetDistance, 0.0f, 0.0f);
}

void ContentManager::doOffset(float offsetX, float offsetY, float offsetZ) {
    const glm::vec3 shift(offsetX, offsetY, offsetZ);
    runStateOf(*this).offsetSum -= shift;
    current->translate(shift);
    old->translate(shift);
    if (old->childCount() > 0) return;  // migration still running: both roots stay displaced
    old->setPosition(glm::vec3(0.0f));
    engine::Ref<engine::Transform> full = current;
    current = old;
    old = full;
    tmpTransform = current;
    runStateOf(*this).content = current;
}

void ContentManager::clear() {
    if (old) destroyRemovableChildren(*old);
    if (current) destroyRemovableChildren(*current);
    runStateOf(*this).offsetSum = glm::vec3(0.0f);
    if (old) old->setPosition(glm::vec3(0.0f));
    if (current) current->setPosition(glm::vec3(0.0f));
}

}  // namespace game
