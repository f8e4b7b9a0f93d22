/*
 * Checks how the content manager keeps the ball near the world origin during a long run. Once the
 * ball is more than 20 units out on x or z, a physics step moves the course back by 20 and adds
 * the same amount to the run state's offset sum, so course coordinates do not change. The manager
 * works with two roots: a shift that finds the old root empty swaps them, and later steps carry
 * the objects over one at a time, dropping those too far behind. The fixture tests move a plain
 * object as the ball, while the last test uses the real game scene.
 */
#include <gtest/gtest.h>

#include "core_world.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"

using game::ContentManager;

namespace {

// A content manager in an empty scene with a stand-in ball that the test moves by hand.
class FloatingOrigin : public ::testing::Test {
protected:
    // The manager has to come first, because add() hangs its objects under the content root found
    // in the run state. The ball is on layer 16, one of the layers that neither migration nor
    // clear() removes.
    FloatingOrigin() {
        engine::GameObject& managerObject = world.engine->scene().createObject("ContentManager");
        manager = &managerObject.addComponent<ContentManager>();
        ball = &add("Ball", 16, {0, 1, 0});
        manager->player = &ball->transform();
    }
    // The parent is whichever root is current at the time of the call, so an object added after a
    // swap lands under the new current root. The position is set after parenting and is a world
    // position.
    engine::GameObject& add(const std::string& name, int layer, const glm::vec3& at) {
        engine::GameObject& o = world.engine->scene().createObject(name, &game::RunState::of(*world.engine).content->gameObject());
        o.setLayer(layer);
        o.transform().setPosition(at);
        return o;
    }
    // World position with the accumulated shifts added back: a ball at z 0.25 after one shift of
    // 20 is at 20.25 on the course.
    glm::vec3 course(const engine::GameObject& o) { return game::RunState::of(*world.engine).toCourse(o.transform().position()); }

    coretest::World world;
    ContentManager* manager = nullptr;
    engine::GameObject* ball = nullptr;
};

TEST_F(FloatingOrigin, RootsAreNamedContentAndTheManagerStartsClean) {
    ASSERT_TRUE(game::RunState::of(*world.engine).content);
    EXPECT_EQ(game::RunState::of(*world.engine).content.get(), manager->current.get());
    EXPECT_EQ(manager->old->gameObject().name(), "Content");
    EXPECT_EQ(manager->current->gameObject().name(), "Content");
    EXPECT_EQ(game::RunState::of(*world.engine).offsetSum, glm::vec3(0.0f));
}

TEST_F(FloatingOrigin, CrossingTwentyShiftsOnceAndKeepsCourseCoordinates) {
    engine::GameObject& tile = add("Tile", 10, {3, 0, 15});
    // Quarters and whole numbers are exact in a float, so the course positions can be compared for
    // equality after the shift. The tile goes from z 15 to -5 and must still read 15 on the
    // course.
    ball->transform().setPosition({1, 1, 20.25f});
    const glm::vec3 ballCourse = course(*ball), tileCourse = course(tile);
    world.steps(1);
    EXPECT_FLOAT_EQ(ball->transform().position().z, 0.25f);
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.z, 20.0f);
    EXPECT_EQ(course(*ball), ballCourse);
    EXPECT_EQ(course(tile), tileCourse);
    world.steps(1);  // no second shift: the ball is near the origin now
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.z, 20.0f);
}

// At exactly 20 or -20 nothing moves; at 20.5 the shift is a whole 20 and takes the sign of the
// side the ball is on.
TEST_F(FloatingOrigin, ShiftsOnlyStrictlyPastTheThreshold) {
    struct Case {
        glm::vec3 at;
        glm::vec3 sum;
    };
    for (Case c : {Case{{0, 1, 20}, {0, 0, 0}}, Case{{20, 1, 0}, {0, 0, 0}}, Case{{-20, 1, 0}, {0, 0, 0}},
                   Case{{20.5f, 1, 0}, {20, 0, 0}}, Case{{-20.5f, 1, 0}, {-20, 0, 0}}}) {
        // Puts the offset sum back to zero, so that each case is judged alone; without it the
        // shift of 20 would still be in the sum when the -20.5 case runs.
        manager->clear();
        ball->transform().setPosition(c.at);
        world.steps(1);
        EXPECT_EQ(game::RunState::of(*world.engine).offsetSum, c.sum) << c.at.x << "," << c.at.z;
    }
}

TEST_F(FloatingOrigin, MigrationRemovesOnlyWhatLiesBehindTheLimit) {
    // The shift of 20 takes these two to -10 and -10.01, one on each side of the limit.
    engine::GameObject& kept = add("AtLimit", 10, {0, 0, 10.0f});
    engine::GameObject& gone = add("PastLimit", 10, {0, 0, 9.99f});
    // Far behind the limit, but on layers that migration carries over whatever their position.
    engine::GameObject& cursor = add("Cursor", 9, {0, 0, -300});
    engine::GameObject& longLived = add("Particles", 15, {0, 0, -300});
    ball->transform().setPosition({0, 1, 20.5f});
    world.steps(1);  // shift with an empty old root: the roots swap, the course is now "old"
    EXPECT_EQ(game::RunState::of(*world.engine).content.get(), manager->current.get());
    EXPECT_EQ(manager->old->childCount(), 5u);
    EXPECT_EQ(manager->current->childCount(), 0u);
    EXPECT_FLOAT_EQ(kept.transform().position().z, -10.0f);
    world.steps(5);  // one object per step
    // All five objects have left the old root, the one past the limit included: it is marked as
    // being destroyed but still counts as a child of the current root.
    EXPECT_EQ(manager->old->childCount(), 0u);
    EXPECT_EQ(manager->current->childCount(), 5u);
    EXPECT_FALSE(kept.isBeingDestroyed());
    EXPECT_TRUE(gone.isBeingDestroyed());
    EXPECT_FALSE(cursor.isBeingDestroyed());
    EXPECT_FALSE(longLived.isBeingDestroyed());
    EXPECT_FALSE(ball->isBeingDestroyed());
    // A frame of no length carries out the pending destruction, which physics steps alone do not,
    // and the count falls from 5 to 4.
    world.engine->runFrame(0.0);
    EXPECT_EQ(manager->current->childCount(), 4u);
}

// A second shift arrives while the old root still holds objects. Swapping now would make the
// half-emptied root the one to fill, so both roots move by another 20 and keep their roles.
TEST_F(FloatingOrigin, ShiftDuringMigrationMovesBothRootsWithoutSwapping) {
    for (int i = 0; i < 4; ++i) add("Tile", 10, {0, 0, 10.0f + i});
    ball->transform().setPosition({0, 1, 20.5f});
    world.steps(1);  // swap; five objects to migrate
    engine::Transform* filling = manager->current.get();
    ball->transform().setPosition({0, 1, 21.0f});  // the ball is among the migrating objects
    world.steps(1);
    EXPECT_EQ(manager->current.get(), filling);
    // The root being filled was empty at the first shift and stayed at zero, so it has moved once;
    // the old root has moved twice, to -40.
    EXPECT_FLOAT_EQ(manager->current->position().z, -20.0f);
    EXPECT_FLOAT_EQ(manager->old->position().z, -40.0f);
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.z, 40.0f);
    // The ball was put at 21 after the first shift, which is 41 on the course, and is at 1 after
    // the second: 1 + 40 = 41.
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).toCourse(ball->transform().position()).z, 41.0f);
}

// Here the layer decides and not the position: the tile at z 500 lies far ahead and goes all the
// same. Both roots are cleared, so one object is placed under each side of a swap.
TEST_F(FloatingOrigin, ClearRemovesTheCourseButKeepsProtectedLayers) {
    engine::GameObject& tile = add("Tile", 10, {0, 0, 500});
    engine::GameObject& gem = add("Gem", 0, {0, 0, 3});
    engine::GameObject& cursor = add("Cursor", 9, {0, 0, 30});
    engine::GameObject& longLived = add("Particles", 15, {10000, -1000, -1000});
    ball->transform().setPosition({0, 1, 20.5f});
    world.steps(1);
    engine::GameObject& fresh = add("Fresh", 11, {0, 0, 1});  // under the new current root
    manager->clear();
    EXPECT_TRUE(tile.isBeingDestroyed());
    EXPECT_TRUE(gem.isBeingDestroyed());
    EXPECT_TRUE(fresh.isBeingDestroyed());
    EXPECT_FALSE(cursor.isBeingDestroyed());
    EXPECT_FALSE(longLived.isBeingDestroyed());
    EXPECT_FALSE(ball->isBeingDestroyed());
    EXPECT_EQ(game::RunState::of(*world.engine).offsetSum, glm::vec3(0.0f));
    EXPECT_EQ(manager->old->position(), glm::vec3(0.0f));
    EXPECT_EQ(manager->current->position(), glm::vec3(0.0f));
}

TEST(FloatingOriginInGame, NoShiftWhileTheBallFallsAndTheScoreSurvivesShifts) {
    coretest::World world;
    world.loadMeadow();
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::Player>());
    auto& manager = *game::RunState::of(*world.engine).main<game::SceneManager>();
    auto& gm = *game::RunState::of(*world.engine).main<game::GameManager>();
    engine::Transform& ball = game::RunState::of(*world.engine).main<game::Player>()->transform();

    ball.setPosition({0, 1, 19.5f});
    world.steps(1);
    const float before = gm.score;
    // Only one unit further on, but past the threshold, so this step shifts the world. The score
    // must go on from the course position: 0.5 + 20, halved, is 10.25. The tolerance leaves room
    // for what the ball moves within the step.
    ball.setPosition({0, 1, 20.5f});
    world.steps(1);
    ASSERT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.z, 20.0f);
    EXPECT_GE(gm.score, before);
    EXPECT_NEAR(gm.score, (ball.position().z + 20.0f) * 0.5f, 0.1f);
    const float best = gm.score;
    ball.setPosition({0, 1, -5});  // going back never lowers the score
    world.steps(1);
    EXPECT_EQ(gm.score, best);

    // Both x and z are past the threshold, yet the ball is below the height at which the run ends,
    // so neither sum may change.
    ball.setPosition({30, manager.dieHeight - 1.0f, 30});
    world.steps(1);
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.z, 20.0f);
    EXPECT_FLOAT_EQ(game::RunState::of(*world.engine).offsetSum.x, 0.0f);
}

}  // namespace
