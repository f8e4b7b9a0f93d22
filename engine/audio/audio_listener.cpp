/*
 * Copies the object's position and rotation to the engine's AudioSystem, or does nothing while
 * there is no engine.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"

namespace engine {

void AudioListener::onFrame() {
    if (Engine* owner = engine()) AudioSystem::of(*owner).setListener({transform().position(), transform().rotation()});
}

}  // namespace engine
