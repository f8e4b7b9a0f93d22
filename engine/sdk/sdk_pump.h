#pragma once
// SdkPump: the scene system that gives the service stand-ins (AdNetwork, GameServices) their
// turn on the main thread at the start of every frame, once, from the loaded scene, and lets
// their screens answer the back key before the game does.
#include "engine/core/scene_system.h"

namespace engine::sdk {

class SdkPump : public SceneSystem {
public:
    explicit SdkPump(Scene& scene) : scene_(scene) {}
    void beginFrame() override;

private:
    Scene& scene_;
};

// Registers the pump with every scene made from now on.
void registerSdk();

}  // namespace engine::sdk
