// Gems of the real templates: pick-up by the ball only and only once, the shrinking and removal,
// the shared particle pool's round robin, and the gem activator of authored segments.
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "../player/scripted_clock.h"
#include "course_world.h"
#include "engine/core/scene.h"
#include "engine/physics/colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/ui_text.h"
#include "game/core/run_state.h"
#include "game/objects/gem.h"
#include "game/objects/gem_activator.h"
#include "game/objects/gem_particle.h"
#include "game/objects/gem_particle_manager.h"
#include "game/ui/game_menu_manager.h"

namespace {

using course_test::CourseWorld;

// Of the layers the pick-up cases try (16, 15, 10 and 0), only this one is expected to collect a
// gem. dropBall uses it unless a test asks for another.
constexpr int kBallLayer = 16;

// A falling sphere on `layer` with `colliders` sphere colliders (a ball made of several shapes
// still picks a gem up once).
engine::GameObject& dropBall(CourseWorld& world, const glm::vec3& from, int layer = kBallLayer, int colliders = 1) {
    engine::GameObject& ball = world.engine().scene().createObject("Ball");
    ball.setLayer(layer);
    ball.transform().setPosition(from);
    // The spheres share one centre and shrink by 0.05 each: three colliders get radii 0.5, 0.45
    // and 0.4. They therefore reach a gem at different depths, which gives it several chances to
    // count the same ball. The count must stay below ten, because the eleventh radius would be 0.
    for (int i = 0; i < colliders; ++i) ball.addComponent<engine::SphereCollider>().radius = 0.5f - 0.05f * static_cast<float>(i);
    ball.addComponent<engine::Rigidbody>();
    return ball;
}

// The gem becomes a scene root at its template's own scale and rotation. Tests take the game::Gem
// behaviour from the returned object.
engine::GameObject& placeGem(CourseWorld& world, const glm::vec3& at) {
    engine::GameObject& gem = world.spawn("Course/Gem");
    gem.transform().setPosition(at);
    return gem;
}

// Steps until `done` holds (at most `limit` steps); the number of steps taken.
template <class Done>
int stepUntil(CourseWorld& world, Done done, int limit = 400) {
    // The condition is tested before each step, so one that already holds costs no step and
    // returns 0. Running into the limit is not reported as a failure; the function just returns
    // `limit`, so callers check the condition again afterwards.
    int steps = 0;
    while (!done() && steps < limit) {
        world.engine().runPhysicsStep();
        ++steps;
    }
    return steps;
}

// One dropped ball against one gem. expectedGems is 0 or 1 and serves twice: as the manager's gem
// count and, when above 0, as the expected value of the gem's `destroyed` flag.
struct PickUpCase {
    const char* name;
    int layer;
    int colliders;
    int expectedGems;
};

class GemPickUp : public ::testing::TestWithParam<PickUpCase> {};

TEST_P(GemPickUp, CountsOnlyTheBallAndOnlyOnce) {
    const PickUpCase c = GetParam();
    CourseWorld world;
    // The gem lies 3 units under the ball's start. The steps go on long after the first contact,
    // so a second count from another collider or a later overlap would show up in the total.
    engine::GameObject& gem = placeGem(world, {0.0f, 1.0f, 0.0f});
    auto* behaviour = gem.getComponent<game::Gem>();
    ASSERT_NE(behaviour, nullptr);
    dropBall(world, {0.0f, 4.0f, 0.0f}, c.layer, c.colliders);
    world.physicsSteps(80);  // falls through the gem and far below it
    EXPECT_EQ(world.game().gems, c.expectedGems);
    EXPECT_EQ(behaviour->destroyed, c.expectedGems > 0);
}

// The three-shape ball still expects one gem, while layers 15, 10 and 0 expect none. The name
// function feeds googletest's test names, which must be unique and may hold only letters, digits
// and underscores, so new case names have to keep to that.
INSTANTIATE_TEST_SUITE_P(Course, GemPickUp,
                         ::testing::Values(PickUpCase{"ball", kBallLayer, 1, 1}, PickUpCase{"ball_of_three_shapes", kBallLayer, 3, 1},
                                           PickUpCase{"long_lived_particle", 15, 1, 0}, PickUpCase{"course_piece", 10, 1, 0},
                                           PickUpCase{"default_layer", 0, 1, 0}),
                         [](const ::testing::TestParamInfo<PickUpCase>& info) { return std::string(info.param.name); });

TEST(Gem, ShrinksByAFifthPerStepAndGoesWhenItsDurationHasRunOut) {
    CourseWorld world;
    engine::GameObject& gem = placeGem(world, {0.0f, 1.0f, 0.0f});
    auto* behaviour = gem.getComponent<game::Gem>();
    const glm::vec3 scale = gem.transform().localScale();
    // The step at which the remaining duration, counted down in single precision, reaches 0.
    int expectedSteps = 0;
    // The countdown is repeated here with the same float subtraction instead of dividing the
    // duration by the step. Rounding can leave a tiny positive rest that costs one more step, and
    // a division would hide it.
    for (float left = behaviour->destroyDuration; left > 0.0f; left -= world.engine().time().fixedDeltaTime()) ++expectedSteps;
    // This also keeps the later `expectedSteps - 11` positive; with a short duration the two-part
    // wait below would make no sense.
    ASSERT_GE(expectedSteps, 50) << "the template lets the pick-up sound play out";
    // The ball starts 1.2 above the gem's centre, so with its radius of 0.5 the contact comes
    // after a short fall and not at creation.
    dropBall(world, {0.0f, 2.2f, 0.0f});
    stepUntil(world, [&] { return behaviour->destroyed; });
    ASSERT_TRUE(behaviour->destroyed);
    EXPECT_EQ(world.game().gems, 1);

    world.physicsSteps(10);
    // Ten steps at a factor of 0.8 leave 0.8^10, about 0.107 of the authored scale. The comparison
    // is relative to the scale read before the drop, so the template may be authored at any size.
    EXPECT_NEAR(gem.transform().localScale().x, scale.x * std::pow(0.8f, 10.0f), 1e-4f);
    EXPECT_FALSE(gem.isBeingDestroyed());
    // Ten steps have already run, so this brings the total to one short of the expected count. For
    // 50 expected steps that is 10 + 39 = 49, with the gem still there; the single step that
    // follows must remove it.
    world.physicsSteps(expectedSteps - 11);
    EXPECT_FALSE(gem.isBeingDestroyed());
    world.engine().runPhysicsStep();
    EXPECT_TRUE(gem.isBeingDestroyed()) << "removed " << expectedSteps << " steps after the pick-up";
}

TEST(Gem, WithTheDefaultDurationGoesInTheFiftiethOrFiftyFirstStep) {
    CourseWorld world;
    engine::GameObject& gem = placeGem(world, {0.0f, 1.0f, 0.0f});
    auto* behaviour = gem.getComponent<game::Gem>();
    // The value comes from a freshly built Gem, so the test follows the class default and not the
    // template's authored duration. It is set before the ball drops because the countdown begins
    // with the pick-up.
    behaviour->destroyDuration = game::Gem().destroyDuration;
    dropBall(world, {0.0f, 2.2f, 0.0f});
    stepUntil(world, [&] { return behaviour->destroyed; });
    ASSERT_TRUE(behaviour->destroyed);
    // Counting starts after the step that picked the gem up. Both 50 and 51 are accepted, since
    // repeated float subtraction may leave a tiny rest after the fiftieth step. The limit of 100
    // makes a gem that stays fail with a clear number.
    const int steps = stepUntil(world, [&] { return gem.isBeingDestroyed(); }, 100);
    EXPECT_TRUE(steps == 50 || steps == 51) << steps;
}

TEST(Gem, SpinsAt250DegreesPerSecondAboutTheWorldUp) {
    CourseWorld world;
    engine::GameObject& gem = placeGem(world, {0.0f, 1.0f, 0.0f});
    const glm::quat before = gem.transform().rotation();
    world.engine().runPhysicsStep();
    // Multiplying by the inverse on the right gives the turn in world space. With the factors
    // swapped the axis would be expressed in the gem's own frame, and a gem authored with a tilt
    // would no longer show the world's up axis.
    const glm::quat turn = gem.transform().rotation() * glm::inverse(before);
    // With a fixed step of 0.02 seconds the expected turn is 250 * 0.02 = 5 degrees.
    EXPECT_NEAR(glm::degrees(glm::angle(turn)), 250.0f * world.engine().time().fixedDeltaTime(), 1e-2f);
    const glm::vec3 axis = glm::axis(turn);
    // The absolute value accepts a spin in either direction; only the axis is checked here.
    EXPECT_NEAR(std::abs(axis.y), 1.0f, 1e-3f);
}

// The pool, filled before the first frame from the real particle template.
struct PoolWorld {
    // The world is declared first and owns the scene that holds the pool. `pool` is a plain
    // pointer into that scene and is good only as long as this struct lives.
    CourseWorld world;
    game::GemParticleManager* pool = nullptr;
    PoolWorld() {
        // The content manager has to exist before the pool is spawned, because the particles are
        // parked as children of the content object.
        world.engine().scene().createObject("ContentManager").addComponent<game::ContentManager>();
        pool = world.spawn("Course/GemParticles").getComponent<game::GemParticleManager>();
        world.engine().runPhysicsStep();
    }
};

TEST(GemParticleManager, FillsFifteenLongLivedParticlesParkedUnderTheContentRoot) {
    PoolWorld w;
    const game::RunState& run = game::RunState::of(w.world.engine());
    ASSERT_TRUE(run.main<game::GemParticleManager>());
    EXPECT_EQ(run.main<game::GemParticleManager>().get(), w.pool);
    for (const auto& particle : w.pool->gemParticles) {
        ASSERT_TRUE(particle);
        const engine::GameObject& object = particle->gameObject();
        EXPECT_EQ(object.layer(), 15) << "the clean-up keeps them";
        EXPECT_EQ(object.parent(), &run.content->gameObject());
        const glm::vec3 at = object.transform().position();
        // The tolerance is wider than elsewhere because floats near 10000 are about 0.001 apart,
        // so a tighter bound could fail on rounding alone.
        EXPECT_NEAR(at.x, 10000.0f, 1e-2f);
        EXPECT_NEAR(at.y, -1000.0f, 1e-2f);
        EXPECT_NEAR(at.z, -1000.0f, 1e-2f);
    }
    // -1 means that nothing has been handed out yet. The index names the last entry given, so the
    // first call moves it to 0.
    EXPECT_EQ(w.pool->currentParticleIndex, -1);
}

TEST(GemParticleManager, HandsOutTheEntriesRoundRobinFromTheFirst) {
    PoolWorld w;
    // For a pool of 15 this makes 31 calls: two full rounds and one more, where call 30 must give
    // entry 0 again. The literal 15 and the entry tables in the tests below have to follow
    // kParticleAmount if it changes.
    for (int call = 0; call < 2 * game::GemParticleManager::kParticleAmount + 1; ++call)
        EXPECT_EQ(w.pool->getParticle().get(), w.pool->gemParticles[static_cast<std::size_t>(call % 15)].get()) << call;
}

TEST(GemParticleManager, ThreeQuickPickUpsTakeOverThreeOfTheFirstGemsParticles) {
    PoolWorld w;
    // Three gems stacked under a falling ball, picked up one after another.
    const std::vector<glm::vec3> gemAt{{0.0f, 7.0f, 0.0f}, {0.0f, 4.5f, 0.0f}, {0.0f, 2.0f, 0.0f}};
    for (const glm::vec3& at : gemAt) placeGem(w.world, at);
    dropBall(w.world, {0.0f, 8.5f, 0.0f});
    // Each pick-up takes six entries. The third gem finds only 12, 13 and 14 left in the round and
    // wraps to 0, 1 and 2, which the first gem had used. Eighteen entries handed out in a row end
    // at index 17 % 15 = 2, checked at the end.
    const std::vector<std::vector<int>> entriesOf{{0, 1, 2, 3, 4, 5}, {6, 7, 8, 9, 10, 11}, {12, 13, 14, 0, 1, 2}};
    for (int pick = 0; pick < 3; ++pick) {
        // Stepping stops right after the step that raised the count, before the particles have
        // moved. That is why their positions can be compared with the gem's own and their
        // velocities with zero, even for the three entries taken over from an earlier burst.
        stepUntil(w.world, [&] { return w.world.game().gems > pick; });
        ASSERT_EQ(w.world.game().gems, pick + 1) << "one gem per step here";
        for (int entry : entriesOf[static_cast<std::size_t>(pick)]) {
            const glm::vec3 at = w.pool->gemParticles[static_cast<std::size_t>(entry)]->transform().position();
            EXPECT_NEAR(glm::distance(at, gemAt[static_cast<std::size_t>(pick)]), 0.0f, 1e-3f) << "pick " << pick << " entry " << entry;
            EXPECT_NEAR(glm::length(w.pool->gemParticles[static_cast<std::size_t>(entry)]->velocity()), 0.0f, 1e-4f);
        }
    }
    EXPECT_EQ(w.pool->currentParticleIndex, 2);
}

TEST(GemParticle, BurstsFromThePickUpAndReturnsToItsParking) {
    PoolWorld w;
    placeGem(w.world, {0.0f, 2.0f, 0.0f});
    dropBall(w.world, {0.0f, 3.2f, 0.0f});
    stepUntil(w.world, [&] { return w.world.game().gems == 1; });
    // Right after the pick-up all six particles sit on the same point, so a few steps must pass
    // before their spread can be measured.
    w.world.physicsSteps(3);
    std::vector<glm::vec3> places;
    for (int entry = 0; entry < 6; ++entry) {
        auto* flight = w.pool->gemParticles[static_cast<std::size_t>(entry)]->gameObject().getComponent<game::GemParticle>();
        ASSERT_NE(flight, nullptr);
        EXPECT_TRUE(flight->flying());
        places.push_back(flight->transform().position());
    }
    // Two pairs are added up, so one pair that happens to fly close together does not fail the
    // test as long as the other separates.
    EXPECT_GT(glm::distance(places[0], places[1]) + glm::distance(places[2], places[3]), 0.05f) << "the burst spreads them";
    // Entry 6 is the first one the single pick-up did not take, so it must still be at rest.
    EXPECT_FALSE(w.pool->gemParticles[6]->gameObject().getComponent<game::GemParticle>()->flying());
    w.world.physicsSteps(120);
    for (const auto& particle : w.pool->gemParticles) {
        EXPECT_FALSE(particle->gameObject().getComponent<game::GemParticle>()->flying());
        EXPECT_NEAR(particle->transform().position().y, -1000.0f, 1e-2f);
    }
}

// A segment root with `count` inactive real gems and a GemActivator over them.
engine::GameObject& activatorSegment(CourseWorld& world, int count, int gemMax, bool activeAlready = false) {
    std::unique_ptr<engine::GameObject> root = engine::GameObject::create("Segment");
    // The scene takes ownership here, and the reference stays good until the segment is destroyed.
    // Gems and activator become its children, so destroying the segment takes them along.
    engine::GameObject& segment = world.engine().scene().adopt(std::move(root));
    std::vector<engine::Ref<engine::GameObject>> gems;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& gem = world.spawn("Course/Gem", &segment.transform());
        gem.transform().setLocalPosition({static_cast<float>(i) * 2.0f, 1.0f, 0.0f});
        gem.setActive(activeAlready);
        gems.push_back(&gem);
    }
    // Made inactive, filled, then switched on: its routine starts when it first becomes live.
    std::unique_ptr<engine::GameObject> holder = engine::GameObject::create("Activator");
    holder->setActive(false);
    auto& activator = holder->addComponent<game::GemActivator>();
    activator.gems = gems;
    activator.gemMax = gemMax;
    engine::GameObject& live = world.engine().scene().adopt(std::move(holder), &segment);
    live.setActive(true);
    return segment;
}

int activeGems(const engine::GameObject& segment) {
    int on = 0;
    // Children are matched by name, which leaves out the "Activator" child that is active too.
    // activeSelf reads the gem's own switch, the one the activator turns.
    for (const auto& child : segment.children())
        if (child->name() == "Gem" && child->activeSelf()) ++on;
    return on;
}

struct ActivatorCase {
    const char* name;
    int candidates;
    int gemMax;
    // The largest number of gems that may be on at the end: the smaller of gemMax and one less
    // than the candidates. Five candidates with a gemMax of 5 give 4, ten give 5, two give 1.
    int most;
};

class GemActivatorBounds : public ::testing::TestWithParam<ActivatorCase> {};

TEST_P(GemActivatorBounds, SwitchesOnAtMostOnePerStepAndNeverMoreThanTheBound) {
    const ActivatorCase c = GetParam();
    CourseWorld world;
    int highest = 0;
    for (float difficulty : {0.1f, 0.7f}) {
        world.game().gameDifficulty = difficulty;
        for (int run = 0; run < 15; ++run) {
            engine::GameObject& segment = activatorSegment(world, c.candidates, c.gemMax);
            int before = activeGems(segment);
            EXPECT_LE(before, 1) << "one pick at creation";
            // Creation makes the first pick and each physics step one more, up to fifty, so sixty
            // steps outlast the routine and the final count is settled.
            for (int step = 0; step < 60; ++step) {
                world.engine().runPhysicsStep();
                const int now = activeGems(segment);
                EXPECT_LE(now - before, 1);
                before = now;
            }
            EXPECT_LE(before, c.most);
            highest = std::max(highest, before);
            segment.destroy();
            world.engine().runFrame(0.0);
        }
    }
    // A single run may end with no gem at all, so the lower bound is asked only of the best of all
    // 30 runs.
    EXPECT_GE(highest, 1) << "the low difficulty leans to the top of the range";
}

INSTANTIATE_TEST_SUITE_P(Course, GemActivatorBounds,
                         ::testing::Values(ActivatorCase{"five_candidates", 5, 5, 4}, ActivatorCase{"ten_candidates", 10, 5, 5},
                                           ActivatorCase{"two_candidates", 2, 5, 1}),
                         [](const ::testing::TestParamInfo<ActivatorCase>& info) { return std::string(info.param.name); });

TEST(GemActivator, WithEveryCandidateOnAlreadyMakesFiftyPicksAndEnds) {
    CourseWorld world;
    // The number is taken before the segment exists, so routines the world itself may run do not
    // disturb the comparison.
    const std::size_t routinesBefore = world.engine().scene().routines().count();
    engine::GameObject& segment = activatorSegment(world, 6, 5, true);
    EXPECT_EQ(world.engine().scene().routines().count(), routinesBefore + 1);
    world.physicsSteps(48);  // picks 2..49
    EXPECT_EQ(world.engine().scene().routines().count(), routinesBefore + 1);
    world.engine().runPhysicsStep();  // pick 50: the last
    EXPECT_EQ(world.engine().scene().routines().count(), routinesBefore);
    // Picks that land on a gem already on leave it on, so all six remain.
    EXPECT_EQ(activeGems(segment), 6);
}

TEST(GemActivator, WithoutCandidatesEndsAtOnce) {
    CourseWorld world;
    const std::size_t routinesBefore = world.engine().scene().routines().count();
    activatorSegment(world, 0, 5);
    // No step runs before this check, so the routine must be over by the time the activator has
    // gone live.
    EXPECT_EQ(world.engine().scene().routines().count(), routinesBefore);
}

}  // namespace

namespace {

TEST(GemActivator, TheGemBridgeSegmentSwitchesOnTwoToFiveOfItsEightGems) {
    // The picks draw from the clock's milliseconds: steps run faster than real time would draw
    // the same gem again and again within one millisecond.
    player_test::ScriptedClock clock;
    CourseWorld world;
    const engine::GameObject& authored = world.engine().templates().get("Segments/GemBridge");
    int candidates = 0;
    for (const auto& child : authored.children())
        if (child->getComponent<game::Gem>()) {
            ++candidates;
            // A gem authored as active would be counted below without ever being picked.
            EXPECT_FALSE(child->activeSelf()) << "candidates are authored inactive";
        }
    ASSERT_EQ(candidates, 8);
    for (int run = 0; run < 10; ++run) {
        engine::GameObject& segment = world.spawn("Segments/GemBridge");
        world.physicsSteps(60);
        int on = 0;
        for (const auto& child : segment.children())
            if (child->getComponent<game::Gem>() && child->activeSelf()) ++on;
        // Unlike the bounds test above, each run must reach the lower limit here, which is why the
        // scripted clock matters: repeated draws of one gem would leave too few on.
        EXPECT_GE(on, 2);
        EXPECT_LE(on, 5);
        segment.destroy();
        world.engine().runFrame(0.0);
    }
}

}  // namespace

namespace {

TEST(Gem, APickUpRefreshesTheHudGemCounterAtOnce) {
    CourseWorld world;
    world.spawn("Scene/Interface");
    world.engine().runPhysicsStep();  // the interface starts: the run's gems are 0
    ASSERT_TRUE(game::RunState::of(world.engine()).main<game::GameMenuManager>());
    // Both checks stop the test before the label is read through a reference that is not set.
    ASSERT_TRUE(game::RunState::of(world.engine()).main<game::GameMenuManager>()->gemText);
    EXPECT_EQ(game::RunState::of(world.engine()).main<game::GameMenuManager>()->gemText->text, "0");
    placeGem(world, {0.0f, 1.0f, 0.0f});
    dropBall(world, {0.0f, 2.2f, 0.0f});
    // Physics steps only: the HUD's own half-second refresh runs on frames, so only the
    // pick-up's call can change the label here.
    stepUntil(world, [&] { return world.game().gems == 1; });
    EXPECT_EQ(world.game().gems, 1);
    EXPECT_EQ(game::RunState::of(world.engine()).main<game::GameMenuManager>()->gemText->text, "1");
}

}  // namespace
