#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

void Behaviour::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (Scene* s = scene()) {
        transform().noteLayoutChange();
        s->refreshBehaviour(*this);
    }
}

RoutineHandle Behaviour::startRoutine(Routine routine) {
    Scene* s = scene();
    // Like a hook, a routine needs a live object: on a template or inactive object it never runs.
    if (!s || !gameObject().activeInHierarchy()) return {};
    return s->routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(RoutineHandle handle) {
    if (Scene* s = scene()) s->routines().stop(handle);
}

void Behaviour::stopAllRoutines() {
    if (Scene* s = scene()) s->routines().stopAllOf(*this);
}

}  // namespace engine
