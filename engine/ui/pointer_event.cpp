/*
 * Resolves a pointer event's stored ids at each call; an id of something other than a GameObject
 * also gives null.
 */
#include "engine/ui/pointer_event.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {

GameObject* objectOf(ObjectId id) { return dynamic_cast<GameObject*>(Object::find(id)); }

}  // namespace

GameObject* PointerEvent::pressedObject() const { return objectOf(pressedId); }
GameObject* PointerEvent::hitObject() const { return objectOf(hitId); }

}  // namespace engine
