#pragma once
// Mine: arms and lights its lamp when something rolls into its trigger volume, and turns into an
// explosion when that thing rolls out again (MineTrigger drives it).
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"

namespace game {

class Mine : public engine::Behaviour {
public:
    bool activated = false;                     // armed
    engine::Ref<engine::GameObject> lamp;       // shown while armed
    engine::Ref<engine::GameObject> explosion;  // what the mine turns into (template)
    engine::Ref<engine::AudioSource> armSound;  // played as the mine arms; may be left empty

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("avtivated", &Mine::activated), field("lamp", &Mine::lamp),
                          field("explosion", &Mine::explosion), field("armSound", &Mine::armSound)};
    }

    // Arms the mine.
    void activate();
    // Blows the mine up if it is armed, else only clears it.
    void explode();
};

}  // namespace game
