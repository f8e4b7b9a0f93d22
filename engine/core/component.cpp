/*
 * Answers a component's questions through its owning object and queues its removal with the scene.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

Scene* Component::scene() const { return owner_ ? owner_->scene() : nullptr; }

Engine* Component::engine() const { return owner_ ? owner_->engine() : nullptr; }

void Component::destroy() {
    if (destroyPending_ || !owner_) return;
    if (static_cast<const Component*>(&owner_->transform()) == this) return;  // a transform goes with its object
    // Set even without a scene, where nothing is queued; a repeated call stops at the first check,
    // so destroy() queues a component only once.
    destroyPending_ = true;
    if (Scene* s = owner_->scene()) s->queueRemoval(*this);
}

}  // namespace engine
