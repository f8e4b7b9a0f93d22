/*
 * Checks what the game manager reads from the preference store, what it writes there and what it
 * keeps in memory. A value put in the store before the scene loads plays the part of an earlier
 * launch; one put there afterwards shows whether the manager reads again or goes by its own copy.
 * Best score and gem balance are held in memory and written on change, while the selected skin is
 * read from the store on each request. Further tests cover a second load of the scene, the
 * wrapping shader clock and a store that does not save.
 */
#include <gtest/gtest.h>

#include "core_world.h"
#include "engine/render/shader_globals.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"

using game::GameManager;

namespace {

TEST(ProgressStore, FirstLaunchGivesTheDefaults) {
    coretest::World world;
    world.loadMeadow();
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    EXPECT_EQ(gm.bestScore, 0.0f);
    EXPECT_EQ(gm.earnedGems, 0);
    EXPECT_EQ(gm.score, 0.0f);
    EXPECT_EQ(gm.gems, 0);
    // With no skin selected yet the name falls back to this one.
    EXPECT_EQ(gm.selectedSkinName(), "SKIN_earth");
    EXPECT_FALSE(world.store->hasKey("SelectedSkin"));  // read with its default, never written by reading
    // The settings screen writes its five keys on the first load, each with its type and default.
    EXPECT_EQ(world.store->getFloat("SFXVolume", -1.0f), 1.0f);
    // The fallback of -1 differs from each expected value, so the test fails if the key was not
    // written.
    EXPECT_EQ(world.store->getFloat("MusicVolume", -1.0f), 0.5f);
    EXPECT_EQ(world.store->getInt("ControlType", -1), 0);
    EXPECT_EQ(world.store->getInt("FPSLimitType", -1), 0);
    EXPECT_EQ(world.store->getInt("HighResOn", -1), 1);
    // The remaining keys of the table read back as their defaults on a fresh store.
    EXPECT_EQ(world.store->getFloat("BestScore", 0.0f), 0.0f);
    EXPECT_EQ(world.store->getInt("EarnedGems", 0), 0);
}

TEST(ProgressStore, ValuesAreStoredWithTheirTypesAndComeBackNextLaunch) {
    // The folder is made here and kept by the first world, so that a second world can open what
    // the first one left. The inner block destroys the first world before that happens, and the
    // second one removes the folder at the end.
    const auto folder = coretest::freshFolder();
    {
        coretest::World world(folder, true);
        world.loadMeadow();
        GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
        gm.score = 12.5f;
        gm.updateBestScore();
        gm.addGem(7);
        gm.selectSkin("SKIN_glass");
        // Each key holds its documented type.
        EXPECT_EQ(world.store->getFloat("BestScore", -1.0f), 12.5f);
        // A float is kept as a double and a whole number as a 64-bit integer; the held type is
        // checked as well as the value.
        EXPECT_TRUE(std::holds_alternative<double>(world.store->get("BestScore")));
        EXPECT_EQ(world.store->getInt("EarnedGems", -1), 7);
        EXPECT_TRUE(std::holds_alternative<std::int64_t>(world.store->get("EarnedGems")));
        EXPECT_EQ(world.store->getString("SelectedSkin", ""), "SKIN_glass");
    }
    // A new engine and a new store on the same folder, as at the next launch.
    coretest::World again(folder);
    again.loadMeadow();
    const game::GameManager& game = *game::RunState::of(*again.engine).main<game::GameManager>();
    EXPECT_EQ(game.bestScore, 12.5f);
    EXPECT_EQ(game.earnedGems, 7);
    EXPECT_EQ(game.selectedSkinName(), "SKIN_glass");
}

TEST(ProgressStore, BalanceNeverGoesNegative) {
    coretest::World world;
    world.loadMeadow();
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    gm.addGem(5);
    // 5 - 8 would be -3; the balance stops at 0, in memory and in the store alike.
    gm.addGem(-8);
    EXPECT_EQ(gm.earnedGems, 0);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 0);
}

TEST(ProgressStore, LowerRunScoreKeepsTheBestAndStillWritesIt) {
    coretest::World world;
    // Set before the scene loads, so the manager starts with 40 as its best.
    world.store->setFloat("BestScore", 40.0f);
    world.loadMeadow();
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    world.store->setFloat("BestScore", 1.0f);  // the write below must restore the true best
    gm.score = 10.0f;
    // The run's 10 does not beat the 40 in memory, but the write still happens and replaces the 1
    // in the store. The comparison is thus made with the value in memory and not with the stored
    // one.
    gm.updateBestScore();
    EXPECT_EQ(gm.bestScore, 40.0f);
    EXPECT_EQ(world.store->getFloat("BestScore", -1.0f), 40.0f);
}

TEST(ProgressStore, ClearProgressZeroesEverythingButTheSkin) {
    coretest::World world;
    world.store->setFloat("BestScore", 40.0f);
    world.store->setInt("EarnedGems", 99);
    world.store->setString("SelectedSkin", "SKIN_fire");
    world.loadMeadow();
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    // Shows that the saved balance was really loaded, so that the zero found later comes from
    // clearing.
    ASSERT_EQ(gm.earnedGems, 99);
    gm.score = 3.0f;
    gm.clearProgress();
    EXPECT_EQ(gm.bestScore, 0.0f);
    EXPECT_EQ(gm.score, 0.0f);
    EXPECT_EQ(gm.earnedGems, 0);
    EXPECT_EQ(world.store->getFloat("BestScore", -1.0f), 0.0f);
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 0);
    EXPECT_EQ(world.store->getString("SelectedSkin", ""), "SKIN_fire");
}

// The store is changed directly, without going through the manager, and the next request must
// already see the new name.
TEST(ProgressStore, SkinNameIsReadFromTheStoreEveryTime) {
    coretest::World world;
    world.loadMeadow();
    world.store->setString("SelectedSkin", "SKIN_other");
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->selectedSkinName(), "SKIN_other");
}

TEST(ProgressStore, ASecondSceneKeepsTheFirstManagerAndItsRunState) {
    coretest::World world;
    world.loadMeadow();
    engine::Ref<GameManager> first = game::RunState::of(*world.engine).main<game::GameManager>();
    first->earnedGems = 4;  // not written: a second load from the store would lose it
    world.store->setInt("EarnedGems", 77);
    // This load is only requested here and takes place at the end of a frame, unlike loadSceneNow.
    world.engine->loadScene("Meadow");
    world.engine->runFrame(1.0 / 60.0);  // the scene changes at the end of this frame
    world.engine->runFrame(1.0 / 60.0);
    ASSERT_TRUE(first);
    // The scene brings a manager of its own, which has to give way to the first. The balance of 4
    // shows that the survivor did not load the 77 from the store.
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>().get(), first.get());
    EXPECT_EQ(first->earnedGems, 4);
    // The manager may live in the scene that is kept across loads, so both scenes are searched;
    // together they must hold exactly one.
    EXPECT_EQ(
        world.engine->scene().findAll<GameManager>().size() + world.engine->keptScene().findAll<GameManager>().size(),
        1u);
}

TEST(ProgressStore, ShaderClockStandsStillWhilePausedAndWraps) {
    coretest::World world;
    world.loadMeadow();
    GameManager& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    const auto& globals = world.render->globals();
    world.engine->time().setTimeScale(0.0f);
    const float before = globals.getFloat("_GlobalTime", -1.0f);
    // Three seconds of frames at time scale 0 must leave the shader's clock where it was.
    for (int i = 0; i < 30; ++i) world.engine->runFrame(0.1);
    EXPECT_EQ(globals.getFloat("_GlobalTime", -1.0f), before);
    world.engine->time().setTimeScale(1.0f);
    gm.shaderTime = 0.95f;
    for (int i = 0; i < 4; ++i) world.engine->runFrame(0.25);  // one game second adds 0.1
    // 0.95 + 0.1 is 1.05, which wraps to 0.05. The tolerance allows for the rounding of four small
    // additions.
    EXPECT_NEAR(gm.shaderTime, 0.05f, 1e-4f);
    EXPECT_EQ(globals.getFloat("_GlobalTime", -1.0f), gm.shaderTime);
    // The argument is the largest float below 1, which must not be rounded up to 1.
    EXPECT_LT(GameManager::frac(0.99999994f), 1.0f);
    // The fraction keeps the sign of its argument: the result is -0.25, where rounding down first
    // would give 0.75.
    EXPECT_EQ(GameManager::frac(-1.25f), -0.25f);
}

}  // namespace

namespace {

// A data folder that cannot be written: the game plays with what was saved there.
TEST(ProgressStore, AnUnwritableFolderStillGivesTheSavedProgress) {
    const auto folder = coretest::freshFolder();
    {
        // An ordinary store writes the progress and is gone at the end of the block, before the
        // folder is read again.
        engine::PreferenceStore saved(folder);
        saved.setString("SelectedSkin", "SKIN_glass");
        saved.setInt("SKIN_glass", 1);
        saved.setInt("EarnedGems", 42);
        saved.setFloat("BestScore", 31.5f);
    }
    coretest::World world;
    // Takes the place of the store that the world made for itself. This has to come before the
    // scene loads, because the progress is read while the scene starts.
    world.engine->setService(std::shared_ptr<engine::PreferenceStore>(engine::PreferenceStore::unsavedCopyOf(folder)));
    world.loadMeadow();
    // The ball's object carries the name of the skin, so this shows that the saved choice reached
    // the scene.
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::SceneManager>()->player->gameObject().name(), "SKIN_glass");
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->earnedGems, 42);
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::GameManager>()->bestScore, 31.5f);
    // The store is asked for through the engine, since world.store was set to the one replaced
    // above.
    EXPECT_FALSE(world.engine->service<engine::PreferenceStore>()->saving());
    // The world removes only the folder it was built on, so this one is removed here.
    std::filesystem::remove_all(folder);
}

}  // namespace
