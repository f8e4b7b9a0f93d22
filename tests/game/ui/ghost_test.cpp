// The ghost of the best run in the real game scene: it replays a track step by step in world
// coordinates (across floating-origin shifts and pauses), touches nothing, keeps away without a
// track or with its setting off, and the HUD points at it only while it is ahead off screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/screen_metrics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/toggle.h"
#include "game/core/ball_track.h"
#include "game/core/content_manager.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/core/seeded_run.h"
#include "game/player/ghost.h"
#include "game/run/autopilot.h"
#include "game/run/scene_manager.h"
#include "game/ui/ghost_marker.h"
#include "game/ui/settings_manager.h"
#include "ui_world.h"

using game::Ghost;
using game::GhostMarker;

namespace {

constexpr double kStep = 0.02;  // one physics step a frame

std::shared_ptr<game::BallTrack> trackOf(std::vector<glm::vec3> positions) {
    auto track = std::make_shared<game::BallTrack>();
    track->positions = std::move(positions);
    return track;
}

// The Meadow scene with `track` as the best run to follow; seeded so that two plays are alike.
class GhostRun {
public:
    explicit GhostRun(std::shared_ptr<const game::BallTrack> track, bool autopilot = false) {
        game::scriptRandomFromSeed(5);
        run().ghostTrack = std::move(track);
        world.engine->loadSceneNow("Meadow");
        if (autopilot) game::enableAutopilot(*world.engine);
    }
    ~GhostRun() { game::nRandom::feedFromClock(); }
    game::RunState& run() { return game::RunState::of(*world.engine); }
    Ghost& ghost() { return *run().main<Ghost>(); }
    game::SceneManager& scene() { return *run().main<game::SceneManager>(); }
    glm::vec3 ballCourse() { return run().toCourse(run().ball->position()); }
    bool drawn() { return ghost().gameObject().getComponent<engine::MeshRenderer>()->enabled(); }
    void frames(int count) { world.run(count * kStep, kStep); }

    uitest::World world;
};

TEST(Ghost, ReplaysTheBallOfARecordedRunStepByStepAndTouchesNothing) {
    // A seeded autopilot run, its ball's course position at every step of play.
    std::vector<glm::vec3> recorded;
    std::vector<glm::vec3> firstWorld;
    {
        GhostRun first(nullptr, true);
        for (int i = 0; i < 700; ++i) {
            first.frames(1);
            if (first.scene().currentState() != game::GameState::Game) break;  // the run fell
            recorded.push_back(first.ballCourse());
            firstWorld.push_back(first.run().ball->position());
        }
        EXPECT_FALSE(first.drawn());  // no track, no ghost
        ASSERT_GT(first.run().offsetSum.z, 0.0f) << "the run crosses a floating-origin shift; steps " << recorded.size()
                                                 << " z " << recorded.back().z;
    }
    // The same run again with that track: the ball goes exactly as before, and the ghost sits
    // on it at every step, in world coordinates whatever the floating origin has done.
    GhostRun again(trackOf(recorded), true);
    const engine::GameObject& body = again.ghost().gameObject();
    EXPECT_EQ(body.getComponent<engine::Collider>(), nullptr);
    EXPECT_EQ(body.getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(body.children().size(), 0u);
    for (std::size_t i = 0; i < recorded.size(); ++i) {
        again.frames(1);
        ASSERT_EQ(again.run().ball->position(), firstWorld[i]) << "the ghost moved the ball at step " << i;
        ASSERT_EQ(again.ghost().playSteps(), i + 1);
        ASSERT_TRUE(again.drawn());
        const glm::vec3 world = again.ghost().transform().position();
        ASSERT_LT(glm::length(world - (recorded[i] - again.run().offsetSum)), 1e-4f) << "step " << i;
        ASSERT_LT(glm::length(world - again.run().ball->position()), 1e-4f) << "step " << i;
    }
}

TEST(Ghost, CountsOnlyStepsOfPlayAndFadesOnceTheTrackEnds) {
    std::vector<glm::vec3> positions;
    for (int n = 0; n < 60; ++n) positions.emplace_back(0.1f * n, 2.0f, 0.5f * n);
    GhostRun play(trackOf(positions));
    play.frames(10);
    EXPECT_EQ(play.ghost().playSteps(), 10u);
    // A shift of the course between steps: the ghost stays on its course position.
    play.run().main<game::ContentManager>()->doOffset(0.0f, 0.0f, -20.0f);
    play.frames(1);
    EXPECT_LT(glm::length(play.ghost().transform().position() - (positions[10] - glm::vec3(0, 0, 20))), 1e-4f);
    // Paused and counting down, the ghost waits.
    play.scene().pause();
    play.frames(30);
    EXPECT_EQ(play.ghost().playSteps(), 11u);
    play.scene().resume();
    while (play.scene().currentState() != game::GameState::Game) play.frames(1);
    EXPECT_EQ(play.ghost().playSteps(), 11u);
    play.frames(49);
    EXPECT_EQ(play.ghost().playSteps(), 60u);
    EXPECT_FLOAT_EQ(play.ghost().opacity(), 1.0f);
    EXPECT_TRUE(play.drawn());
    // Past the end it stays where the track ended and fades out within its fade time.
    play.frames(10);
    EXPECT_GT(play.ghost().opacity(), 0.0f);
    EXPECT_LT(play.ghost().opacity(), 1.0f);
    EXPECT_EQ(*play.ghost().coursePosition(), positions.back());
    play.frames(static_cast<int>(play.ghost().fadeTime / kStep));
    EXPECT_FALSE(play.drawn());
    // A retry follows the track from its start again.
    play.scene().retry();
    play.frames(3);
    EXPECT_TRUE(play.drawn());
    EXPECT_EQ(*play.ghost().coursePosition(), positions[1]);
}

TEST(Ghost, ADamagedPositionEndsTheTrackThere) {
    std::vector<glm::vec3> positions(40, glm::vec3(0.0f, 0.5f, 2.0f));
    positions[20] = glm::vec3(0.0f, std::nanf(""), 2.0f);
    positions[21] = glm::vec3(0.0f, 0.5f, 9.0f);  // what follows the damage is not taken
    GhostRun play(trackOf(positions));
    play.frames(25);
    EXPECT_LT(play.ghost().opacity(), 1.0f);
    EXPECT_EQ(*play.ghost().coursePosition(), positions[19]);
    play.frames(40);
    EXPECT_FALSE(play.drawn());
    // Damaged from its first position: no ghost at all.
    GhostRun none(trackOf({glm::vec3(INFINITY, 0.0f, 0.0f), glm::vec3(0.0f)}));
    none.frames(1);
    EXPECT_FALSE(none.ghost().shown());
    EXPECT_FALSE(none.drawn());
}

TEST(Ghost, TheSettingTurnsItOffStoredAndAtOnce) {
    const auto track = trackOf(std::vector<glm::vec3>(400, glm::vec3(0.0f, 2.0f, 3.0f)));
    {
        GhostRun play(track);
        play.frames(5);
        EXPECT_TRUE(play.drawn());
        engine::Toggle* toggle = play.world.find("Interface").getComponent<game::SettingsManager>()->ghostToggle.get();
        ASSERT_NE(toggle, nullptr);
        EXPECT_TRUE(toggle->isOn());
        toggle->setIsOn(false);  // as a tap on the settings panel does
        play.frames(1);
        EXPECT_FALSE(play.drawn());
        EXPECT_EQ(play.world.store->getInt("GhostOn", -1), 0);
    }
    {
        uitest::World world;
        world.store->setInt("GhostOn", 0);
        game::scriptRandomFromSeed(5);
        game::RunState::of(*world.engine).ghostTrack = track;
        world.engine->loadSceneNow("Meadow");
        world.run(0.2, kStep);
        const Ghost& ghost = *game::RunState::of(*world.engine).main<Ghost>();
        EXPECT_FALSE(ghost.shown());
        EXPECT_FALSE(ghost.gameObject().getComponent<engine::MeshRenderer>()->enabled());
        game::nRandom::feedFromClock();
    }
}

TEST(GhostMarker, PointsAtTheGhostOnlyWhileItIsAheadOffScreen) {
    struct Case {
        const char* what;
        glm::vec3 fromBall;  // where the ghost is, from the ball (course units)
        bool shown;
    };
    const Case cases[] = {
        {"just ahead, on screen", {0.0f, 0.0f, 6.0f}, false},
        {"level with the ball", {0.0f, 0.0f, 0.0f}, false},
        {"behind, off screen", {0.0f, 0.0f, -30.0f}, false},
        {"far ahead, past what the camera draws", {0.0f, 0.0f, 400.0f}, true},
        {"ahead, off to the right", {200.0f, 0.0f, 20.0f}, true},
    };
    GhostRun play(trackOf({glm::vec3(0.0f)}));
    play.frames(150);  // the camera's opening move is over
    GhostMarker& marker = *play.world.find("Interface/Canvas/HUD/GhostMarker").getComponent<GhostMarker>();
    engine::GameObject& pointer = *marker.pointer;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        play.run().ghostTrack = trackOf(std::vector<glm::vec3>(300, play.ballCourse() + c.fromBall));
        play.ghost().retry();
        play.frames(2);
        EXPECT_EQ(pointer.activeSelf(), c.shown);
    }
    // A cut-out on the right: the pointer keeps to the safe part of the screen, as far from its
    // edge as from the screen's without one.
    const float clearOfEdge = pointer.transform().position().x;
    play.world.engine->setService(std::make_shared<engine::ScreenMetrics>(160.0f, engine::ScreenInsets{0, 0, 100, 0}));
    play.frames(2);  // the interface is laid out for the new safe area at the end of the first
    EXPECT_FLOAT_EQ(pointer.transform().position().x, clearOfEdge - 100.0f);
    play.world.engine->setService(std::make_shared<engine::ScreenMetrics>());
    // Far ahead: the pointer says how far, in metres of the score.
    play.run().ghostTrack = trackOf(std::vector<glm::vec3>(300, play.ballCourse() + glm::vec3(0.0f, 0.0f, 400.0f)));
    play.ghost().retry();
    play.frames(1);
    ASSERT_TRUE(pointer.activeSelf());
    const float metres = (play.ghost().coursePosition()->z - play.ballCourse().z) * 0.5f;
    EXPECT_EQ(marker.distanceText->text, std::to_string(static_cast<int>(std::lround(metres))) + " m");
    // The setting off takes the pointer with the ghost.
    game::RunState::of(*play.world.engine).settings.ghostOn = false;
    play.frames(1);
    EXPECT_FALSE(pointer.activeSelf());
}

TEST(GhostMarker, SitsOnTheEdgeTowardsTheGhost) {
    const glm::vec2 screen(1280.0f, 720.0f);
    struct Case {
        glm::vec3 point;  // pixels from the top left, distance along the view
        bool placed;
        glm::vec2 at;
        float angle;
    };
    const Case cases[] = {
        {{640.0f, 360.0f, 10.0f}, false, {}, 0.0f},                   // in the middle
        {{1279.0f, 1.0f, 10.0f}, false, {}, 0.0f},                    // in a corner, still on screen
        {{2000.0f, 360.0f, 10.0f}, true, {1216.0f, 360.0f}, 0.0f},    // off to the right
        {{640.0f, -500.0f, 10.0f}, true, {640.0f, 656.0f}, 90.0f},    // above the top
        {{-700.0f, 360.0f, 10.0f}, true, {64.0f, 360.0f}, 180.0f},    // off to the left
        {{640.0f, 360.0f, 500.0f}, true, {640.0f, 656.0f}, 90.0f},    // past the far clip: ahead, up
        {{2000.0f, 360.0f, -10.0f}, true, {64.0f, 360.0f}, 180.0f},   // behind the camera: mirrored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z);
        const auto place = GhostMarker::placeFor(c.point, screen, 64.0f, 220.0f);
        ASSERT_EQ(place.has_value(), c.placed);
        if (!place) continue;
        EXPECT_NEAR(place->position.x, c.at.x, 1e-3f);
        EXPECT_NEAR(place->position.y, c.at.y, 1e-3f);
        EXPECT_NEAR(std::remainder(place->angle - c.angle, 360.0f), 0.0f, 1e-3f) << place->angle;
    }
}

}  // namespace
