/*
 * A play is a coroutine that moves i from 0 to 1 and hands it to setPos, which blends the
 * properties that are switched on. Each play takes a fresh serial, and playSerial_ names the one
 * in charge, so a routine that ends can tell whether another has taken its place. Hiding stops the
 * play; unless it resets the pose, the next onEnable goes on from the kept i, or starts over when
 * playOnEnable is set.
 */
#include "game/ui/ui_animator.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace game {

void UIAnimator::onCreate() {
    if (gameObject().hasRectTransform()) rTansform = &gameObject().rectTransform<engine::RectTransform>();
}

void UIAnimator::onStart() {
    if (playOnAwake) play(true);
}

void UIAnimator::onEnable() {
    if (playOnEnable) {
        play(true);
    } else if (paused) {
        paused = false;
        play(false);
    }
}

void UIAnimator::onDisable() {
    if (playSerial_ != 0) {
        if (resetOnDisable)
            setPos(0.0f);
        else
            paused = true;
        if (playC) stopRoutine(playC);
    }
    playC = {};
    playSerial_ = 0;
}

void UIAnimator::play(bool fromStart) {
    stop();
    const int serial = ++lastSerial_;
    // Set before the routine starts, because the routine may reach its end inside startRoutine and
    // compares its serial there.
    playSerial_ = serial;
    engine::RoutineHandle handle = startRoutine(playRoutine(fromStart, serial));
    // On an inactive element nothing starts; a play with nothing left to do has already ended.
    if (!handle) {
        if (playSerial_ == serial) playSerial_ = 0;
        return;
    }
    // Keeps the handle only while this play is still in charge; one that has ended or been
    // replaced must not overwrite playC.
    if (playSerial_ == serial) playC = handle;
}

void UIAnimator::stop() {
    if (playC) stopRoutine(playC);
    playC = {};
    playSerial_ = 0;
}

void UIAnimator::setPos(float pos) {
    if (smooth) {
        pos = std::clamp(pos, 0.0f, 1.0f);
        // Eases in and out: 0.25 becomes 0.0625 * 2.5 = 0.156, while 0, 0.5 and 1 stay put.
        pos = pos * pos * (3.0f - 2.0f * pos);
    }
    pos = std::clamp(pos, 0.0f, 1.0f);
    if (animatePosition) {
        if (engine::RectTransform* rect = rTansform.get())
            rect->setAnchoredPosition(glm::mix(glm::vec2(startPosition), glm::vec2(endPosition), pos));
    }
    if (animateRotation) {
        // Orientations are interpolated, not angles: 0 and 360 degrees are the same pose.
        const glm::quat from = engine::quatFromEuler(startRotation);
        const glm::quat to = engine::quatFromEuler(endRotation);
        transform().setLocalRotation(glm::slerp(from, to, pos));
    }
    if (animateScale) transform().setLocalScale(glm::mix(startScale, endScale, pos));
    if (engine::UiText* label = text.get()) label->color = glm::mix(startTextColor, endTextColor, pos);
    if (engine::UiImage* picture = image.get()) picture->color = glm::mix(startImageColor, endImageColor, pos);
}

engine::Routine UIAnimator::playRoutine(bool fromStart, int serial) {
    if (fromStart) {
        setPos(preStartTime);
        co_await engine::realSeconds(startDelay);
        i = 0.0f;
    }
    while (i < 1.0f) {
        setPos(i);
        co_await engine::nextFrame();
        // A duration of zero or less ends the play at once instead of never.
        i += duration > 0.0f ? engine()->time().unscaledDeltaTime() / duration : 1.0f;
    }
    setPos(1.0f);
    // Hiding the element runs onDisable while this play still counts as running.
    if (disableOnEnd) gameObject().setActive(false);
    if (UIAnimator* following = next.get()) following->play(true);
    // Hiding the element or starting the next animator may have stopped this play or begun a new
    // one here, whose state must stay.
    if (playSerial_ == serial) {
        playC = {};
        playSerial_ = 0;
    }
}

}  // namespace game
