/*
 * Plays animators on interface elements in a live engine and checks their pose and state after
 * measured stretches of real time. Tests get a linear animator from the fixture, then either start
 * it and run frames or set a pose directly by progress. The position runs from 0 to 100 in x, so x
 * reads as percent of progress. The timings rest on the animator's default duration of one second,
 * except where a test sets its own.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui_animator.h"
#include "ui_world.h"

using game::UIAnimator;

namespace {

// Animators on interface elements, played on real time while the game stands still.
class Animating : public ::testing::Test {
protected:
    // With game time stopped, an animator that advanced on scaled time would never move and the
    // timed tests would fail.
    Animating() { world.engine->time().setTimeScale(0.0f); }

    UIAnimator& add(const std::string& name) {
        engine::GameObject& o = world.engine->scene().createObject(name, nullptr, true);
        UIAnimator& a = o.addComponent<UIAnimator>();
        a.animatePosition = true;
        a.startPosition = {0, 0, 0};
        a.endPosition = {100, 200, 0};
        a.smooth = false;
        return a;
    }
    static glm::vec2 position(const UIAnimator& a) { return a.rTansform->anchoredPosition(); }

    uitest::World world;
};

TEST_F(Animating, ReachesTheEndPoseAfterDelayPlusDurationOfRealTime) {
    UIAnimator& a = add("Panel");
    a.startDelay = 0.5f;
    a.play(true);
    // One second less the 0.5 s delay leaves half the duration, so x is near 50; the tolerance of
    // 2 allows for two frames of 10 ms. The next checks fall at 1.45 s and 1.55 s, either side of
    // the end at 1.5 s.
    world.run(1.0);
    EXPECT_TRUE(a.isPlaying());
    EXPECT_NEAR(position(a).x, 50.0f, 2.0f);
    world.run(0.45);
    EXPECT_TRUE(a.isPlaying());
    world.run(0.1);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(a.playC);
    EXPECT_EQ(position(a), glm::vec2(100, 200));
}

TEST_F(Animating, PosesEaseClampAndApplyEveryProperty) {
    UIAnimator& a = add("Badge");
    a.smooth = true;
    a.animateScale = true;
    a.startScale = {0, 0, 1};
    a.endScale = {2, 2, 1};
    auto& picture = a.gameObject().addComponent<engine::UiImage>();
    a.image = &picture;
    a.startImageColor = {1, 0, 0, 0};
    a.endImageColor = {0, 0, 1, 1};
    a.setPos(0.25f);  // smoothstep: 3/16 - 2/64 = 0.15625
    EXPECT_NEAR(position(a).x, 15.625f, 1e-3f);
    EXPECT_NEAR(a.transform().localScale().x, 0.3125f, 1e-4f);
    EXPECT_NEAR(picture.color.a, 0.15625f, 1e-5f);
    // Progress outside 0 to 1 has to land exactly on an end pose, not run past it.
    a.setPos(7.0f);
    EXPECT_EQ(position(a), glm::vec2(100, 200));
    EXPECT_EQ(picture.color, glm::vec4(0, 0, 1, 1));
    a.setPos(-3.0f);
    EXPECT_EQ(position(a), glm::vec2(0, 0));
}

TEST_F(Animating, OrientationsAreInterpolatedSoAFullTurnIsNoTurn) {
    UIAnimator& a = add("Spinner");
    a.animatePosition = false;
    a.animateRotation = true;
    a.endRotation = {0, 0, 360};
    a.setPos(0.5f);
    // Interpolating the angle would give 180 degrees here, but 0 and 360 are the same orientation.
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(glm::dot(a.transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
    a.endRotation = {0, 0, 90};
    a.setPos(0.5f);
    EXPECT_NEAR(glm::degrees(glm::angle(a.transform().localRotation())), 45.0f, 1e-3f);
}

TEST_F(Animating, PlayFromStartRestartsAndPlayOnContinuesAfterStop) {
    UIAnimator& a = add("Score");
    a.preStartTime = 0.2f;
    a.play(true);
    world.run(0.5);
    a.play(true);
    EXPECT_NEAR(position(a).x, 20.0f, 1e-3f);  // back at the pre-start pose
    world.run(0.6);
    a.stop();
    const glm::vec2 stopped = position(a);
    world.run(0.5);
    EXPECT_EQ(position(a), stopped);
    // The 0.6 s already played leave 0.4 s of the full second: still playing after 0.3 s, finished
    // after 0.45 s. The pre-start pose therefore does not shorten the play.
    a.play(false);
    world.run(0.3);
    EXPECT_TRUE(a.isPlaying());
    world.run(0.15);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(position(a), glm::vec2(100, 200));
}

TEST_F(Animating, DisablingMidPlayResetsOrKeepsTheProgress) {
    UIAnimator& reset = add("Reset");
    reset.resetOnDisable = true;
    UIAnimator& keep = add("Keep");
    reset.play(true);
    keep.play(true);
    world.run(0.5);
    reset.gameObject().setActive(false);
    keep.gameObject().setActive(false);
    EXPECT_EQ(position(reset), glm::vec2(0, 0));
    EXPECT_TRUE(keep.paused);
    const float progress = keep.i;
    keep.gameObject().setActive(true);
    EXPECT_FALSE(keep.paused);
    EXPECT_TRUE(keep.isPlaying());
    // Brings the kept play to about 0.95, and the next run takes it past 1. Had it restarted on
    // showing, it would be only about halfway by then.
    world.run(1.0 - progress - 0.05);
    EXPECT_TRUE(keep.isPlaying());
    world.run(0.1);
    EXPECT_EQ(position(keep), glm::vec2(100, 200));
}

TEST_F(Animating, AChainPlaysTheNextFromTheStartInTheFrameTheFirstEnds) {
    UIAnimator& first = add("First");
    UIAnimator& second = add("Second");
    first.next = &second;
    first.duration = 0.5f;
    second.startPosition = {-50, 0, 0};
    first.play(true);
    while (first.isPlaying()) world.engine->runFrame(0.01);
    EXPECT_TRUE(second.isPlaying());
    // The exact match shows that the second has taken its start pose but not advanced: one 10 ms
    // frame would already put x at -48.5.
    EXPECT_EQ(position(second), glm::vec2(-50, 0));
}

TEST_F(Animating, HidingAtTheEndLeavesAFinishedPlayThatEndsAgainOnShowing) {
    UIAnimator& a = add("Toast");
    a.disableOnEnd = true;
    a.duration = 0.2f;
    a.play(true);
    world.run(0.3);
    EXPECT_FALSE(a.gameObject().activeSelf());
    // Hiding at the end leaves the play paused at full progress instead of clearing it, which is
    // why showing the object resumes it.
    EXPECT_TRUE(a.paused);
    EXPECT_GE(a.i, 1.0f);
    a.gameObject().setActive(true);  // resumes the finished play: it ends at once and hides again
    EXPECT_FALSE(a.gameObject().activeSelf());
    EXPECT_EQ(position(a), glm::vec2(100, 200));
}

TEST_F(Animating, PlayOnEnableAndPlayOnAwakeStartByThemselves) {
    UIAnimator& awake = add("Awake");
    // Set after the component was added, so the flag has to take effect later than that, by the
    // end of the first frame.
    awake.playOnAwake = true;
    UIAnimator& shown = add("Shown");
    shown.playOnEnable = true;
    shown.gameObject().setActive(false);
    world.engine->runFrame(0.01);
    EXPECT_TRUE(awake.isPlaying());
    EXPECT_FALSE(shown.isPlaying());
    shown.gameObject().setActive(true);
    // No frame runs after showing, so the play has to start within setActive itself.
    EXPECT_TRUE(shown.isPlaying());
}

}  // namespace
