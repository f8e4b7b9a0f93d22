/*
 * Runs a counting label frame by frame and compares the text, counter and tick sound with the
 * expected timing. The fixture sets the time scale to zero, so a count that advances at all does
 * so on real time. A count shows its start value, waits out a delay, then steps until it lands on
 * the target and clears countC. Times in the tests are picked just before or just after a step is
 * due, so a changed delay or interval shows up as a wrong text.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"
#include "game/ui/animated_number.h"
#include "ui_world.h"

using game::AnimatedNumber;

namespace {

// A counting label with its tick sound, counting on real time while the game stands still.
class Counting : public ::testing::Test {
protected:
    // The label and the sound source go on before the number, which picks both up when it is
    // created.
    Counting() {
        world.engine->time().setTimeScale(0.0f);
        object = &world.engine->scene().createObject("Balance", nullptr, true);
        label = &object->addComponent<engine::UiText>();
        tick = &object->addComponent<engine::AudioSource>();
        number = &object->addComponent<AnimatedNumber>();
        world.engine->runFrame(0.01);
    }
    std::string shown() const { return label->text; }

    uitest::World world;
    engine::GameObject* object = nullptr;
    engine::UiText* label = nullptr;
    engine::AudioSource* tick = nullptr;
    AnimatedNumber* number = nullptr;
};

TEST_F(Counting, TakesItsLabelAndSoundAtCreation) {
    EXPECT_EQ(number->uiText.get(), label);
    EXPECT_EQ(number->sound.get(), tick);
}

TEST_F(Counting, ZeroToTwentyFiveStepsByOneEveryTenthAfterTheStartDelay) {
    number->startCount(0.0f, 25.0f);
    EXPECT_EQ(shown(), "0");
    EXPECT_TRUE(number->countC);
    world.run(0.65);
    EXPECT_EQ(shown(), "0");  // the start delay of 0.7 s holds the start value
    world.run(0.1);
    EXPECT_EQ(shown(), "1");
    // Then one unit per tenth of a second: 24 more steps, each shown, ending on the target.
    std::set<std::string> seen{"0", "1"};
    // Picks up at the 0.65 + 0.1 s already run. The 5 s limit below ends the loop if the count
    // never finishes.
    double elapsed = 0.75;
    while (number->countC && elapsed < 5.0) {
        world.engine->runFrame(0.01);
        elapsed += 0.01;
        seen.insert(shown());
    }
    EXPECT_EQ(shown(), "25");
    EXPECT_FLOAT_EQ(number->counter, 25.0f);
    // 0 to 25 makes 26 different texts; a skipped value would leave fewer.
    EXPECT_EQ(seen.size(), 26u);
    // 0.7 s + 24 waits of 0.1 s, each ending on the first frame after it.
    EXPECT_GT(elapsed, 3.1);
    EXPECT_LT(elapsed, 3.4);
    // The pitch rose by (1.6 - 0.6) / 2.5 per second over the 2.5 s of steps.
    EXPECT_NEAR(tick->pitch, 1.6f, 1e-3f);
}

TEST_F(Counting, LargeCountsTakeTheLongestDurationInBiggerSteps) {
    number->startCount(0.0f, 500.0f);
    world.run(0.71);
    EXPECT_EQ(shown(), "3");  // one step of 500 / 3 x 0.02 = 3.33
    world.run(2.5);
    // 500 in steps of 3.33 takes 150 steps of 0.02 s, or 3 s. With the 0.7 s delay the count ends
    // near 3.7 s, so it still runs at 3.21 s and is over at 4.21 s.
    EXPECT_TRUE(number->countC);
    world.run(1.0);
    EXPECT_EQ(shown(), "500");
    EXPECT_FALSE(number->countC);
}

TEST_F(Counting, DownwardCountsStepByMinusOneAndEndExactlyOnTheTarget) {
    number->startCount(10.0f, 4.0f);
    world.run(0.75);
    EXPECT_EQ(shown(), "9");
    // Five steps remain, about half a second, so the longer run also shows that the count does not
    // go past 4.
    world.run(2.0);
    EXPECT_EQ(shown(), "4");
    EXPECT_FLOAT_EQ(number->counter, 4.0f);
}

TEST_F(Counting, ACountToTheShownValueShowsItAtOnceWithoutSound) {
    number->startCount(3.0f, 3.0f);
    EXPECT_EQ(shown(), "3");
    EXPECT_FALSE(number->countC);
    EXPECT_FALSE(tick->isPlaying());
}

TEST_F(Counting, AZeroStartDelayStillWaitsATenth) {
    // With no delay set, the first step still comes at 0.1 s, between the checks at 0.08 s and
    // 0.12 s.
    number->startDelay = 0.0f;
    number->startCount(0.0f, 5.0f);
    world.run(0.08);
    EXPECT_EQ(shown(), "0");
    world.run(0.04);
    EXPECT_EQ(shown(), "1");
}

TEST_F(Counting, OnAHiddenLabelTheTargetShowsAtOnceAndTheNextCountStartsThere) {
    object->setActive(false);
    number->startCount(7.0f);
    EXPECT_EQ(shown(), "7");
    EXPECT_FLOAT_EQ(number->counter, 7.0f);
    EXPECT_FALSE(number->countC);
    object->setActive(true);
    // Given only a target, the count starts from the current value: 7 steps to 8. Had the hidden
    // count left the counter at 0, this would show 1.
    number->startCount(9.0f);
    world.run(0.75);
    EXPECT_EQ(shown(), "8");
}

TEST_F(Counting, HidingTheLabelMidCountEndsOnTheTarget) {
    number->startCount(0.0f, 25.0f);
    world.run(1.0);
    object->setActive(false);
    EXPECT_EQ(shown(), "25");
    EXPECT_FLOAT_EQ(number->counter, 25.0f);
    EXPECT_FALSE(number->countC);
}

TEST_F(Counting, ANewCountContinuesFromTheValueShownWithAFreshDelay) {
    number->startCount(0.0f, 25.0f);
    world.run(1.0);
    // Read instead of fixed, because a step falls due right at 1.0 s and may or may not have been
    // taken.
    const std::string reached = shown();
    ASSERT_NE(reached, "0");
    number->startCount(0.0f);
    world.run(0.65);
    EXPECT_EQ(shown(), reached);
    world.run(0.1);
    EXPECT_EQ(shown(), std::to_string(std::stoi(reached) - 1));
}

TEST_F(Counting, TwoDecimalsAndAUnit) {
    // A dec of 100 gives two decimals, and the trailing zero is kept: 3.5 shows as 3.50 before the
    // unit.
    number->dec = 100;
    number->unit = "m";
    number->startCount(3.5f, 3.5f);
    EXPECT_EQ(shown(), "3.50m");
}

}  // namespace
