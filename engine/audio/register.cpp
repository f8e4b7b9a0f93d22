/*
 * Connects sound to the engine: registerAudio() announces the components, the clip loader and a
 * scene system whose render() drives the AudioSystem. That AudioSystem is a service of the engine,
 * created by the first call of AudioSystem::of(), so the scenes of one engine share it.
 */
#include "engine/audio/register.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_error.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component_registry.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/scene_system.h"

namespace engine {
namespace {

// Advances the engine's sound once per frame, after every scene's frame hooks (listener
// included) have run, with the frame's real time: sound does not stop at time scale 0.
class AudioFrameSystem final : public SceneSystem {
public:
    explicit AudioFrameSystem(Scene& scene) : scene_(scene) {}
    void render() override {
        Engine& engine = scene_.engine();
        // The frame number goes along with the time, as the systems of several scenes reach the
        // same AudioSystem.
        AudioSystem::of(engine).updateFrame(engine.time().frameCount(), engine.time().unscaledDeltaTime());
    }

private:
    Scene& scene_;
};

std::shared_ptr<AudioClip> loadClip(const std::string& name, AssetStore& store) {
    const auto file = store.content().find(name);
    if (!file) throw ContentError(name, "", "no such sound file in the content folders");
    try {
        return AudioClip::loadFile(*file, name);
    } catch (const AudioError& error) {
        // Turns the decoder's error into a content error that carries the clip's content name.
        throw ContentError(name, "", error.what());
    }
}

}  // namespace

void registerAudio() {
    ComponentRegistry::add<AudioSource>("AudioSource");
    ComponentRegistry::add<AudioListener>("AudioListener");
    AssetStore::addLoader<AudioClip>(loadClip);
    SceneSystems::add<AudioFrameSystem>();
}

AudioSystem& AudioSystem::of(Engine& engine) {
    if (AudioSystem* existing = engine.service<AudioSystem>()) return *existing;
    return engine.setService<AudioSystem>(std::make_shared<AudioSystem>());
}

}  // namespace engine
