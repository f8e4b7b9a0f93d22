/*
 * Keeps the course near the origin by moving two content roots together and swapping their roles.
 * New objects go under current, which content mirrors, while physics steps drain old into it one
 * child at a time. Once old is empty, the next shift puts it back at the origin and makes it
 * current, and the displaced root becomes the one to drain.
 */
#include "game/core/content_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/scene_manager.h"
#include "game/player/player.h"

namespace game {

namespace {
constexpr const char* kRootName = "Content";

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
    Main = this;
    engine::GameObject& self = gameObject();
    engine::Scene& scene = *self.scene();
    engine::Transform* filling = nullptr;
    // Checked before the second root is created under this object, since that root would otherwise
    // be taken for authored content.
    if (self.children().empty())
        filling = &scene.createObject(kRootName).transform();
    else
        filling = &self.children().front()->transform();  // authored start content becomes course
    engine::GameObject& emptied = scene.createObject(kRootName, &self);
    old = &emptied.transform();
    filling->setParent(&transform(), true);
    current = filling;
    content = current;
    // Static, so it would carry the shifts of a previous instance into this one.
    offsetSum = glm::vec3(0.0f);
}

void ContentManager::onStart() {
    if (Player::Main) player = &Player::Main->transform();
}

void ContentManager::onDestroy() {
    // A newer instance may have taken over Main and content in its onCreate; those must survive
    // the end of this one.
    if (Main.get() == this) {
        content.reset();
        Main.reset();
    }
}

void ContentManager::onPhysicsStep() {
    if (!old || !current) return;
    // Migration: one object per step, removing it when it lies behind the ball.
    if (old->childCount() > 0) {
        engine::Transform& child = old->child(0);
        engine::GameObject& object = child.gameObject();
        if (isRemovableLayer(object.layer()) && child.position().z < destroyDistance) object.destroy();
        // A destroyed child is moved too, so old loses one child per step and index 0 is the next
        // one to handle.
        child.setParent(current.get(), true);
    }
    // Covers a player that did not exist yet when onStart ran.
    if (!player && Player::Main) player = &Player::Main->transform();
    if (!player) return;
    // No shifts while the ball falls out of the course.
    if (SceneManager::Main && player->position().y < SceneManager::Main->DieHeight) return;
    if (player->position().z > offsetDistance) do_offset(0.0f, 0.0f, -offsetDistance);
    if (player->position().x < -offsetDistance) do_offset(offsetDistance, 0.0f, 0.0f);
    if (player->position().x > offsetDistance) do_offset(-offsetDistance, 0.0f, 0.0f);
}

void ContentManager::do_offset(float offsetX, float offsetY, float offsetZ) {
    const glm::vec3 shift(offsetX, offsetY, offsetZ);
    // Subtracting keeps course coordinates continuous: a shift of -20 takes an object from z 20.5
    // to 0.5 while offsetSum.z goes from 0 to 20, and toCourse still gives 20.5.
    offsetSum -= shift;
    current->translate(shift);
    old->translate(shift);
    if (old->childCount() > 0) return;  // migration still running: both roots stay displaced
    // Moving the root back is possible because it is empty; children would jump along with it.
    old->setPosition(glm::vec3(0.0f));
    engine::Ref<engine::Transform> full = current;
    current = old;
    old = full;
    tmpTransform = current;
    content = current;
}

void ContentManager::clear() {
    if (old) destroyRemovableChildren(*old);
    if (current) destroyRemovableChildren(*current);
    // The sum and both root positions return to zero together, as the one records the displacement
    // of the other. Objects on the protected layers stay under their roots and move with them.
    offsetSum = glm::vec3(0.0f);
    if (old) old->setPosition(glm::vec3(0.0f));
    if (current) current->setPosition(glm::vec3(0.0f));
}

}  // namespace game
