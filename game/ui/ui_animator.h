#pragma once
// UIAnimator: a one-shot tween of an interface element between a start and an end pose
// (anchored position, rotation, scale, text and image colour), on real time. Animators chain,
// can start when shown and can hide their element at the end.
#include <tuple>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"

namespace game {

class UIAnimator : public engine::Behaviour {
public:
    // When to play, what happens on hiding and at the end, and the easing.
    bool playOnAwake = false;
    bool playOnEnable = false;
    bool resetOnDisable = false;
    bool disableOnEnd = false;
    bool smooth = true;
    // Pose shown during the start delay, seconds from pose 0 to 1, seconds before moving.
    float preStartTime = 0.0f;
    float duration = 1.0f;
    float startDelay = 0.0f;
    // Played from the start when this one ends.
    engine::Ref<UIAnimator> next;
    // The animated properties with their poses 0 and 1 (positions use x and y).
    bool animatePosition = false;
    glm::vec3 startPosition{0.0f};
    glm::vec3 endPosition{0.0f};
    bool animateRotation = false;
    glm::vec3 startRotation{0.0f};
    glm::vec3 endRotation{0.0f};
    bool animateScale = false;
    glm::vec3 startScale{1.0f};
    glm::vec3 endScale{1.0f};
    engine::Ref<engine::UiText> text;
    glm::vec4 startTextColor{1.0f};
    glm::vec4 endTextColor{1.0f};
    engine::Ref<engine::UiImage> image;
    glm::vec4 startImageColor{1.0f};
    glm::vec4 endImageColor{1.0f};
    // The element's own rect, taken at creation; progress; paused by hiding mid-play; the play.
    engine::Ref<engine::RectTransform> rTansform;
    float i = 0.0f;
    bool paused = false;
    engine::RoutineHandle playC;

    static constexpr auto fields() {
        using engine::field;
        using U = UIAnimator;
        return std::tuple{field("playOnAwake", &U::playOnAwake), field("playOnEnable", &U::playOnEnable),
                          field("resetOnDisable", &U::resetOnDisable), field("disableOnEnd", &U::disableOnEnd),
                          field("smooth", &U::smooth), field("preStartTime", &U::preStartTime),
                          field("duration", &U::duration), field("startDelay", &U::startDelay),
                          field("next", &U::next), field("AnimatePosition", &U::animatePosition),
                          field("startPosition", &U::startPosition), field("endPosition", &U::endPosition),
                          field("AnimateRotation", &U::animateRotation), field("startRotation", &U::startRotation),
                          field("endRotation", &U::endRotation), field("AnimateScale", &U::animateScale),
                          field("startScale", &U::startScale), field("endScale", &U::endScale),
                          field("text", &U::text), field("startTextColor", &U::startTextColor),
                          field("endTextColor", &U::endTextColor), field("image", &U::image),
                          field("startImageColor", &U::startImageColor), field("endImageColor", &U::endImageColor)};
    }

    // Plays from pose preStartTime after the start delay (fromStart), or on from the kept progress.
    void play(bool fromStart);
    // Stops the play; the element keeps its pose.
    void stop();
    // Shows pose `pos` (0 start, 1 end) at once.
    void setPos(float pos);
    // True while a play runs.
    bool isPlaying() const { return playSerial_ != 0; }

    void onCreate() override;
    void onStart() override;
    void onEnable() override;
    void onDisable() override;

private:
    engine::Routine playRoutine(bool fromStart, int serial);
    int lastSerial_ = 0;
    int playSerial_ = 0;  // the play that runs now; 0: none
};

}  // namespace game
