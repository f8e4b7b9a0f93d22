#pragma once
// AudioListener: put on the camera; spatial sounds are heard from its place and direction.
#include "engine/core/behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    // Hands its pose to the AudioSystem before the frame's audio update.
    void onFrame() override;
    void onEnable() override { onFrame(); }
};

}  // namespace engine
