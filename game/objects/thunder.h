#pragma once
// Thunder: lightning flashes. At random physics steps the intensity gets a kick and then fades;
// a kick in the dark picks a new random direction. Direction and intensity go to every shader
// as the global "_Thunder" (x, y, z, intensity).
#include <tuple>

#include <glm/vec4.hpp>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class Thunder : public engine::Behaviour {
public:
    float max = 0.7f;                // largest intensity
    glm::vec4 dir{0.0f};             // direction of the flash; w: its last published intensity
    float power = 0.0f;              // may fall below 0
    float powerSpeed = 0.0f;         // per physics step
    engine::Ref<engine::AudioSource> thunderSound;  // rolls when a new flash starts; optional

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("max", &Thunder::max), field("thunderSound", &Thunder::thunderSound)};
    }

    // One physics step of the flash; true when it published "_Thunder".
    bool step();

    void onPhysicsStep() override { step(); }
    void onDestroy() override;
};

}  // namespace game
