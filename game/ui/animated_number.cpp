/*
 * Counts a label towards a target in a routine that steps on real time and plays a tick at each
 * step. Each count gets a new serial, and a count clears the shared handle only while countSerial_
 * is still its own, so an ended count cannot wipe the handle of a newer one.
 */
#include "game/ui/animated_number.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/ui/number_format.h"

namespace game {

void AnimatedNumber::onCreate() {
    sound = gameObject().getComponent<engine::AudioSource>();
    uiText = gameObject().getComponent<engine::UiText>();
}

void AnimatedNumber::onDisable() {
    // A count cut short by hiding its screen still ends on the target.
    counter = targetValue;
    show(targetValue);
    countC = {};
    countSerial_ = 0;
}

std::string AnimatedNumber::floatToString(float val, int scale) const { return formatScaledNumber(val, scale) + unit; }

void AnimatedNumber::show(float value) {
    if (engine::UiText* label = uiText.get()) label->setText(floatToString(value, dec));
}

void AnimatedNumber::startCount(float start, float target) {
    counter = start;
    startCount(target);
}

void AnimatedNumber::startCount(float target) {
    targetValue = target;
    // Without an active object or an engine no routine is started; the label takes the target at
    // once.
    if (!gameObject().activeInHierarchy() || !engine()) {
        counter = targetValue;
        show(targetValue);
        return;
    }
    if (countC) stopRoutine(countC);
    countC = {};
    const int serial = ++lastSerial_;
    countSerial_ = serial;
    engine::RoutineHandle handle = startRoutine(count(serial));
    // A count that had nothing to do has already ended.
    if (countSerial_ == serial) countC = handle;
}

engine::Routine AnimatedNumber::count(int serial) {
    const float direction = counter < targetValue ? 1.0f : -1.0f;
    if (counter == targetValue) {
        show(targetValue);
        if (countSerial_ == serial) countSerial_ = 0;
        co_return;
    }
    const float distance = std::abs(targetValue - counter);
    // From 0 to 50 with the default settings, 50 / 10 gives 5 s, cut to 3 s; the speed is 16.7 per
    // second and the interval 0.06 s, so each step adds 1. From 0 to 300 the interval is held at
    // 0.02 s and each step adds 2.
    const float duration = std::clamp(distance / targetStepSize, minDuration, maxDuration);
    const float speed = distance / duration;
    const float interval = std::max(1.0f / speed, minTimeStep);
    const float pitchGrowth = (endPitch - startPitch) / duration;

    show(counter);
    if (engine::AudioSource* tick = sound.get()) tick->pitch = startPitch;
    co_await engine::realSeconds(std::max(startDelay, 0.1f));
    while (true) {
        counter += speed * direction * interval;
        show(counter);
        if (engine::AudioSource* tick = sound.get()) {
            tick->stop();
            tick->play();
            tick->pitch += pitchGrowth * interval;
        }
        // Multiplying by the direction makes one test serve both ways; the last step may
        // overshoot, so the exact target is written after the loop.
        if ((targetValue - counter) * direction <= 0.0f) break;
        co_await engine::realSeconds(interval);
    }
    counter = targetValue;
    show(targetValue);
    if (countSerial_ == serial) {
        countC = {};
        countSerial_ = 0;
    }
}

}  // namespace game
