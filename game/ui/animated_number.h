#pragma once
// AnimatedNumber: a label that counts its number from the value shown to a new target in
// visible steps, on real time, with a tick whose pitch rises during the count.
#include <string>
#include <tuple>

#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/ui/ui_text.h"

namespace game {

class AnimatedNumber : public engine::Behaviour {
public:
    // Format: 1 whole numbers, 10 one decimal, 100 two; then the unit.
    int dec = 1;
    std::string unit;
    // Timing of a count: seconds before the first step, duration limits, speed, step interval.
    float startDelay = 0.7f;
    float minDuration = 1.0f;
    float maxDuration = 3.0f;
    float targetStepSize = 10.0f;
    float minTimeStep = 0.02f;
    // The value shown and the value counted to.
    float counter = 0.0f;
    float targetValue = 0.0f;
    // The label and the optional tick on the same object, taken at creation.
    engine::Ref<engine::UiText> uiText;
    // The tick's pitch rises from startPitch to endPitch over a count.
    float startPitch = 0.6f;
    float endPitch = 1.6f;
    engine::Ref<engine::AudioSource> sound;
    // The running count, if any.
    engine::RoutineHandle countC;

    static constexpr auto fields() {
        using engine::field;
        using A = AnimatedNumber;
        return std::tuple{field("dec", &A::dec), field("unit", &A::unit), field("startDelay", &A::startDelay),
                          field("minDuration", &A::minDuration), field("maxDuration", &A::maxDuration),
                          field("targetStepSize", &A::targetStepSize), field("minTimeStep", &A::minTimeStep),
                          field("Counter", &A::counter), field("Target", &A::targetValue),
                          field("startPitch", &A::startPitch), field("endPitch", &A::endPitch)};
    }

    // Counts from the value shown now to `target`.
    void startCount(float target);
    // Shows `start`, then counts to `target`.
    void startCount(float start, float target);
    // The number as this label writes it, with its unit.
    std::string floatToString(float val, int scale) const;

    void onCreate() override;
    void onDisable() override;

private:
    engine::Routine count(int serial);
    void show(float value);
    int lastSerial_ = 0;
    int countSerial_ = 0;  // the count that runs now; 0: none
};

}  // namespace game
