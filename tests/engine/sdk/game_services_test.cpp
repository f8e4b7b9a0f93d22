// The game-services stand-in: the prompt shown once and remembered, reports kept in the
// leaderboard file beside the preferences, the leaderboard screen, a damaged file kept aside.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

#include "engine/sdk/game_services.h"
#include "engine/platform/leaderboard_store.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_text.h"
#include "sdk_world.h"

namespace engine::sdk {
namespace {

class GameServicesTest : public ::testing::Test {
protected:
    GameServices& services() {
        auto& s = world.engine->setService(
            std::make_shared<GameServices>(GameServicesSettings::load(world.engine->content()), world.folder));
        s.activate();
        return s;
    }
    // The callback writes to a local by reference, so this suits only calls answered within the
    // 0.3 s run here. Tests that leave a prompt open hold the status themselves.
    std::optional<SignInStatus> signIn(GameServices& s) {
        std::optional<SignInStatus> status;
        s.authenticate([&status](SignInStatus result) { status = result; });
        world.run(0.3);
        return status;
    }
    void press(const std::string& path) {
        GameObject* object = world.engine->scene().find(path);
        // A failed assertion leaves only this helper, not the calling test, but it does keep the
        // null object from being used.
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<Button>()->press();
        world.run(0.3);
    }
    std::string text(const std::string& path) {
        GameObject* object = world.engine->scene().find(path);
        // A missing object yields a marker text, so the comparison fails with a readable message
        // instead of a crash.
        return object ? object->getComponent<UiText>()->text : "<none>";
    }

    sdktest::World world;
};

TEST_F(GameServicesTest, ADeclinedPromptIsRememberedAndNothingIsKept) {
    GameServices& first = services();
    std::optional<SignInStatus> status;
    first.authenticate([&status](SignInStatus result) { status = result; });
    world.run(0.3);
    ASSERT_TRUE(world.shown("SignInPrompt/Backdrop/Panel/Decline"));
    EXPECT_FALSE(status.has_value()) << "waits for the player";
    press("SignInPrompt/Backdrop/Panel/Decline");
    EXPECT_EQ(status, SignInStatus::Canceled);
    EXPECT_FALSE(first.isSignedIn());
    EXPECT_FALSE(world.shown("SignInPrompt"));
    // Three states: an empty optional would mean no answer came, while false means the report was
    // answered and refused.
    std::optional<bool> kept;
    first.reportScore(500, "board", [&kept](bool ok) { kept = ok; });
    world.run(0.3);
    EXPECT_EQ(kept, false);

    // The next application run asks nobody.
    GameServices& second = services();
    EXPECT_EQ(signIn(second), SignInStatus::Canceled);
    EXPECT_FALSE(world.shown("SignInPrompt"));
    // A separate store reads the folder, so this checks what was stored rather than what the
    // service holds in memory.
    EXPECT_TRUE(LeaderboardStore(world.folder).best("board", 10).empty());
}

TEST_F(GameServicesTest, AnAcceptedSignInKeepsTheBestReportsWithTheirDatesAndShowsThem) {
    GameServices& first = services();
    std::optional<SignInStatus> status;
    first.authenticate([&status](SignInStatus result) { status = result; });
    world.run(0.3);
    press("SignInPrompt/Backdrop/Panel/Accept");
    EXPECT_EQ(status, SignInStatus::Success);
    int answers = 0;
    // 1250 is the first best, 900 is lower, the second 1250 only equals it, 12345 raises it and 0
    // is lower. Five reports therefore leave two rows, 12345 above 1250.
    for (std::int64_t value : {1250, 900, 1250, 12345, 0}) first.reportScore(value, "tumbleway-best-distance", [&](bool ok) {
        answers += ok ? 1 : 0;
    });
    world.run(0.3);
    EXPECT_EQ(answers, 5) << "a report below the best is answered as sent";

    GameServices& second = services();
    EXPECT_EQ(signIn(second), SignInStatus::Success) << "signed in silently the next time";
    second.showLeaderboard("tumbleway-best-distance");
    world.run(0.3);
    const std::string rows = "LeaderboardScreen/Backdrop/Panel/";
    EXPECT_EQ(text(rows + "Title"), "Best distance");
    EXPECT_EQ(text(rows + "Row1/Value"), "123.45 m");
    EXPECT_EQ(text(rows + "Row2/Value"), "12.50 m");
    EXPECT_FALSE(world.shown(rows + "Row3")) << "only values that raised the best are kept";
    // The date depends on when the test runs, so only its length is compared, 16 characters.
    EXPECT_EQ(text(rows + "Row1/Date").size(), std::string("2026-12-24 10:15").size());
    press(rows + "Close");
    EXPECT_FALSE(world.shown("LeaderboardScreen"));
}

TEST_F(GameServicesTest, TheBackKeyDeclinesThePromptAndClosesTheLeaderboardBeforeTheGameSeesIt) {
    GameServices& s = services();
    std::optional<SignInStatus> status;
    s.authenticate([&status](SignInStatus result) { status = result; });
    world.run(0.3);
    EXPECT_TRUE(world.pressBackTaken());
    world.run(0.3);
    EXPECT_EQ(status, SignInStatus::Canceled);
    EXPECT_FALSE(world.shown("SignInPrompt"));
    EXPECT_FALSE(world.pressBackTaken()) << "with nothing shown the game gets the key";

    GameServices& again = services();
    // The choice is written after the service was activated, yet the sign-in below must succeed,
    // so it has to be read when authenticate runs.
    LeaderboardStore(world.folder).rememberSignIn(true);
    EXPECT_EQ(signIn(again), SignInStatus::Success);
    again.showLeaderboard("tumbleway-best-distance");
    world.run(0.3);
    ASSERT_TRUE(world.shown("LeaderboardScreen"));
    EXPECT_TRUE(world.pressBackTaken());
    EXPECT_FALSE(world.shown("LeaderboardScreen"));
}

TEST_F(GameServicesTest, SignedOutPlayersGetNoScreenAndAnUnactivatedServiceFails) {
    // Built by hand because services() would also activate it.
    auto& s = world.engine->setService(
        std::make_shared<GameServices>(GameServicesSettings::load(world.engine->content()), world.folder));
    EXPECT_EQ(signIn(s), SignInStatus::Failed);
    s.showLeaderboard("tumbleway-best-distance");
    world.run(0.3);
    EXPECT_FALSE(world.shown("LeaderboardScreen"));
}

TEST_F(GameServicesTest, WithoutAWindowThereIsNoPromptAndNothingIsRemembered) {
    auto& s = world.engine->setService(std::make_shared<GameServices>(
        GameServicesSettings::load(world.engine->content()), world.folder, false));
    s.activate();
    EXPECT_EQ(signIn(s), SignInStatus::Failed);
    EXPECT_FALSE(world.shown("SignInPrompt"));
    // No stored choice differs from a stored refusal: the player can still be asked later.
    EXPECT_EQ(LeaderboardStore(world.folder).signInChoice(), std::nullopt);
}

TEST_F(GameServicesTest, APromptThatGoesWithItsSceneIsNotRemembered) {
    GameServices& s = services();
    std::optional<SignInStatus> status;
    s.authenticate([&status](SignInStatus result) { status = result; });
    world.run(0.3);
    // Loading a scene takes the open prompt away; the caller must still get an answer.
    world.engine->loadScene("test_ui");
    world.run(0.3);
    EXPECT_EQ(status, SignInStatus::Canceled);
    EXPECT_EQ(LeaderboardStore(world.folder).signInChoice(), std::nullopt);
}

TEST_F(GameServicesTest, ADamagedLeaderboardFileIsKeptAsideAndAFreshOneStarted) {
    {
        // The inner scope closes the stream, so the junk is on disk before the store opens the
        // file.
        std::ofstream junk(world.folder / LeaderboardStore::kFileName, std::ios::binary);
        junk << std::string(4096, 'x');
    }
    LeaderboardStore store(world.folder);
    EXPECT_TRUE(store.report("board", 7, "today"));
    EXPECT_EQ(store.best("board", 5).size(), 1u);
    int keptAside = 0;
    // Only the start of the name is matched, since the rest is not fixed here.
    for (const auto& entry : std::filesystem::directory_iterator(world.folder))
        keptAside += entry.path().filename().string().starts_with("leaderboard.sqlite.damaged-") ? 1 : 0;
    EXPECT_EQ(keptAside, 1);
}

TEST(LeaderboardValue, ShowsTheValueWithTheBoardsDecimalsAndUnit) {
    const LeaderboardFormat metres{"Best", 2, "m"};
    EXPECT_EQ(formatLeaderboardValue(12345, metres), "123.45 m");
    // The fraction is padded with zeros to the board's two decimals, so 5 must not become 0.5.
    EXPECT_EQ(formatLeaderboardValue(5, metres), "0.05 m");
    // The whole part of -12 / 100 is 0, which carries no sign, so the minus must be kept
    // separately.
    EXPECT_EQ(formatLeaderboardValue(-12, metres), "-0.12 m");
    EXPECT_EQ(formatLeaderboardValue(42, LeaderboardFormat{"Plain", 0, ""}), "42");
}

}  // namespace
}  // namespace engine::sdk
