// SocialManager on the main menu scene and the game-services stand-in: the leaderboard value,
// sign-in once per application run, reports only when signed in, the leaderboard button.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "engine/input/input.h"
#include "engine/platform/leaderboard_store.h"
#include "engine/ui/ui_text.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/services/social_manager.h"
#include "game/ui/main_menu_manager.h"
#include "services_world.h"

using game::GameManager;
using game::SocialManager;

namespace {

// Board name that kept() reads back. It has to match the board the manager reports to, or the
// checks on stored entries find nothing.
constexpr const char* kBoard = "tumbleway-best-distance";
// The trailing slash lets a child's name be appended directly, as answer() does with "Decline" or
// "Accept".
constexpr const char* kPrompt = "SignInPrompt/Backdrop/Panel/";

TEST(LeaderboardValue, HundredthsRoundedHalfToEvenAsA32BitInteger) {
    struct Case {
        float score;
        std::int64_t value;
    };
    // 0.125 and 0.375 are exact in binary, so a hundred times each is a true tie: 12.5 goes down
    // to the even 12 and 37.5 up to the even 38. The two scores of 1e12 exceed 32 bits and stop at
    // the largest and smallest integer instead of wrapping round.
    for (const Case c : {Case{0.125f, 12}, Case{0.375f, 38}, Case{123.45f, 12345}, Case{0.0f, 0}, Case{-1.005f, -100},
                         Case{1e12f, 2147483647}, Case{-1e12f, -2147483648LL}})
        EXPECT_EQ(SocialManager::floatToLong(c.score), c.value) << c.score;
}

class Social : public ::testing::Test {
protected:
    // Each test starts on the main menu with the manager registered. A failed ASSERT here keeps
    // the test body from running, so the bodies may use the manager without checking it.
    void SetUp() override {
        world.load("MainMenu");
        world.run(0.3);
        ASSERT_TRUE(game::RunState::of(*world.engine).main<game::SocialManager>());
    }
    // Presses a button of the prompt, then runs 0.3 s so that the checks after it see the outcome.
    void answer(const char* button) {
        world.press(std::string(kPrompt) + button);
        world.run(0.3);
    }
    // Opens a new store on the world's folder at every call, so the entries come from what was
    // kept there. Asking for up to 10 lets a size of 1 prove that no second entry exists.
    std::vector<engine::LeaderboardStore::Entry> kept() {
        return engine::LeaderboardStore(world.folder).best(kBoard, 10);
    }

    servicestest::World world;
};

TEST_F(Social, DecliningTheSignInReportsNothingAndTheButtonSaysWhyAndOffersItAgain) {
    ASSERT_TRUE(world.shown(kPrompt));
    // Capturing starts before the first answer and ends after the second refusal, so the one log
    // covers the report attempted in between.
    testing::internal::CaptureStderr();
    answer("Decline");
    game::RunState::of(*world.engine).main<game::GameManager>()->score = 42.0f;
    game::RunState::of(*world.engine).main<game::GameManager>()->updateBestScore();
    EXPECT_FALSE(world.shown(kPrompt));
    // The trophy: no leaderboard, but the prompt again, saying that signing in shows it.
    game::RunState::of(*world.engine).main<game::MainMenuManager>()->openLeaderboard();
    world.run(0.3);
    ASSERT_TRUE(world.shown(kPrompt));
    EXPECT_EQ(world.engine->find(std::string(kPrompt) + "Body")->getComponent<engine::UiText>()->text,
              SocialManager::kSignInForLeaderboard);
    EXPECT_FALSE(world.shown("LeaderboardScreen"));
    answer("Decline");
    EXPECT_FALSE(world.shown("LeaderboardScreen"));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("FAIL\n"), std::string::npos);
    EXPECT_EQ(log.find("SUCCESS"), std::string::npos);
    EXPECT_TRUE(kept().empty());

    // Asked again and accepted: signed in, the leaderboard opens.
    game::RunState::of(*world.engine).main<game::MainMenuManager>()->openLeaderboard();
    world.run(0.3);
    answer("Accept");
    world.run(0.5);
    EXPECT_TRUE(world.shown("LeaderboardScreen"));
    // The choice is optional: value_or(false) makes the check fail both when nothing was stored
    // and when a refusal was.
    EXPECT_TRUE(engine::LeaderboardStore(world.folder).signInChoice().value_or(false));
}

TEST_F(Social, SignedInTheBestScoreIsReportedOnEveryUpdateAndListedByTheButton) {
    testing::internal::CaptureStderr();
    answer("Accept");
    game::RunState::of(*world.engine).main<game::GameManager>()->score = 123.45f;
    game::RunState::of(*world.engine).main<game::GameManager>()->updateBestScore();
    game::RunState::of(*world.engine).main<game::GameManager>()->score = 12.0f;
    game::RunState::of(*world.engine).main<game::GameManager>()->updateBestScore();  // reports the best again, not the run
    world.run(0.3);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SUCCESS\n"), std::string::npos);
    // Two updates leave one entry. The best, 123.45, is kept as 12345; the later run of 12.00
    // would have been 1200.
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].value, 12345);
    world.press("Menu/Canvas/Home/LeaderboardButton");
    world.run(0.3);
    EXPECT_TRUE(world.shown("LeaderboardScreen/Backdrop/Panel/Row1"));
}

TEST_F(Social, ClearingTheProgressReportsZero) {
    answer("Accept");
    // Capturing starts only after signing in, so the SUCCESS found below cannot stem from that
    // step.
    testing::internal::CaptureStderr();
    game::RunState::of(*world.engine).main<game::MainMenuManager>()->clearProgress();
    world.run(0.3);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("SUCCESS\n"), std::string::npos);
    ASSERT_EQ(kept().size(), 1u);
    EXPECT_EQ(kept()[0].value, 0);
}

TEST_F(Social, TheBackKeyAnswersThePromptAndNotTheMenuUnderIt) {
    engine::Input& input = engine::Input::of(*world.engine);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    input.beginFrame();
    input.handleEvent(escape);
    world.run(0.1);
    // Begins a new input frame before the longer run, so the key press belongs to the short run
    // above.
    input.beginFrame();
    world.run(0.3);
    EXPECT_FALSE(world.shown(kPrompt));
    EXPECT_FALSE(game::RunState::of(*world.engine).main<game::MainMenuManager>()->quitDialog->activeSelf()) << "the menu did not see the key";
    // Answering with the back key leaves the player signed out, as declining does.
    EXPECT_FALSE(world.services->isSignedIn());
}

TEST_F(Social, ASecondSocialManagerRemovesItselfAndSignInIsNotAttemptedTwice) {
    // Kept only to compare identity: after the reload the registered manager must still be this
    // object.
    SocialManager* first = game::RunState::of(*world.engine).main<game::SocialManager>().get();
    // Leaving the prompt unanswered: the next menu would show it again if it signed in anew.
    world.engine->loadScene("MainMenu");
    world.run(0.5);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SocialManager>().get(), first);
    std::size_t managers = 0;
    // Both the loaded scene and the kept one are counted, because a leftover duplicate could sit
    // in either.
    for (engine::Scene* scene : {&world.engine->scene(), &world.engine->keptScene()})
        managers += scene->findAll<SocialManager>().size();
    EXPECT_EQ(managers, 1u);
    EXPECT_FALSE(world.shown(kPrompt));
}

}  // namespace
