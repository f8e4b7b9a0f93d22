// The environment effects on real content: the terrain's cell jumps and the values it hands to
// its material, the screen snow's flights, and the shader swaps by name prefix (also that a
// scene's end puts the shared materials back).
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/template_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "game/course/course_world.h"
#include "game/effects/procedural_terrain.h"
#include "game/effects/screen_snows.h"
#include "game/effects/screen_snows_instantiator.h"
#include "game/effects/shader_manager.h"

namespace {

using course_test::CourseWorld;

// Each component is cut to a whole number of steps towards zero: -25.9 / 12.904 is about -2.007,
// so two cells remain and the result is -25.808. The -12 case tells this from a true floor, which
// would give -12.904 instead of 0. A value of exactly one step already counts as a full cell.
TEST(ProceduralTerrain, FloorTruncatesTowardsZero) {
    struct Case {
        float x, y, step;
        glm::vec2 expected;
    } cases[] = {
        {12.0f, -12.0f, 12.904f, {0.0f, 0.0f}},
        {12.904f, 0.0f, 12.904f, {12.904f, 0.0f}},
        {-25.9f, 30.0f, 12.904f, {-25.808f, 25.808f}},
        {7.5f, -7.5f, 2.5f, {7.5f, -7.5f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 d = game::ProceduralTerrain::floor(c.x, c.y, c.step);
        EXPECT_NEAR(d.x, c.expected.x, 1e-4f) << c.x;
        EXPECT_NEAR(d.y, c.expected.y, 1e-4f) << c.y;
    }
}

TEST(ProceduralTerrain, JumpsInWholeCellsAndTellsItsMaterial) {
    CourseWorld world;
    engine::GameObject& target = world.engine().scene().createObject("Target");
    engine::GameObject& terrain = world.spawn("World/Terrain");
    auto* ground = terrain.getComponent<game::ProceduralTerrain>();
    ASSERT_NE(ground, nullptr);
    ASSERT_TRUE(ground->material);
    ground->target = &target.transform();
    // Expectations are measured from the template's own starting place, so the test does not
    // depend on where the terrain is authored.
    const glm::vec3 start = terrain.transform().position();

    // Less than a cell away along both axes: nothing moves.
    target.transform().setPosition(start + glm::vec3(12.8f, 40.0f, -12.8f));
    world.physicsSteps(1);
    EXPECT_EQ(terrain.transform().position(), start);
    // The fallback of -1 makes a missing property fail here instead of passing as 0.
    EXPECT_FLOAT_EQ(ground->material->getFloat("_X", -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(ground->material->getFloat("_Z", -1.0f), 0.0f);

    // Two cells and a bit along -x.
    target.transform().setPosition(start + glm::vec3(-25.9f, 0.0f, 0.0f));
    world.physicsSteps(1);
    EXPECT_NEAR(terrain.transform().position().x - start.x, -25.808f, 1e-3f);
    EXPECT_NEAR(terrain.transform().position().z, start.z, 1e-4f);
    // The material receives the distance jumped since the start, not the terrain's world position.
    EXPECT_NEAR(ground->material->getFloat("_X"), -25.808f, 1e-3f);
    EXPECT_FLOAT_EQ(ground->material->getFloat("_Z"), 0.0f);
    // Now within a cell of the target: it stays.
    world.physicsSteps(3);
    // Only 25.9 - 25.808 = 0.092 separates terrain and target now, far less than a cell, so
    // further steps must not add to the offset.
    EXPECT_NEAR(ground->offset.x, -25.808f, 1e-3f);
}

TEST(ScreenSnows, EveryFlightIsAtLeastAUnitLongAndLandsOnlyAfterFlying) {
    CourseWorld world;
    // Made at the spawner's creation: parked, with the spawner's flight values.
    engine::GameObject& second = world.engine().scene().createObject("Snow");
    // The holder stays inactive until its fields are filled in, because activation spawns the
    // flakes from them.
    second.setActive(false);
    auto& more = second.addComponent<game::ScreenSnowsInstantiator>();
    more.snowPrefab = world.engine().templates().get("World/SnowFlake").getComponent<game::ScreenSnows>();
    ASSERT_TRUE(more.snowPrefab);
    more.number = 6;
    more.yOffset = 2.0f;
    more.flySpeed = 3.0f;
    second.setActive(true);
    ASSERT_EQ(second.transform().childCount(), 6u);
    std::vector<game::ScreenSnows*> flakes;
    for (std::size_t i = 0; i < 6; ++i) {
        auto* flake = second.transform().child(i).gameObject().getComponent<game::ScreenSnows>();
        ASSERT_NE(flake, nullptr);
        EXPECT_EQ(flake->transform().position(), glm::vec3(0.0f, 10.0f, 100.0f));
        EXPECT_FLOAT_EQ(flake->flySpeed, 3.0f);
        EXPECT_FLOAT_EQ(flake->yOffset, 2.0f);
        flakes.push_back(flake);
    }

    // Holds each flake's state after the previous step, so that a flight is counted and its values
    // checked once, on the step where the flake is first seen flying.
    std::vector<bool> flying(flakes.size(), false);
    std::vector<int> flights(flakes.size(), 0);
    for (int step = 0; step < 1500; ++step) {
        world.physicsSteps(1);
        for (std::size_t i = 0; i < flakes.size(); ++i) {
            const game::ScreenSnows& f = *flakes[i];
            if (!f.landed && !flying[i]) {
                ++flights[i];
                EXPECT_GE(f.flyDistance, 1.0f);
                EXPECT_NEAR(glm::length(f.flyVec), 1.0f, 1e-4f);
                EXPECT_LE(std::abs(f.targetPosition.y), 1.0f);
            }
            flying[i] = !f.landed;
            EXPECT_GE(f.visibility, -0.01f);
            // Visibility may overshoot 1 by a single step's progress: at speed 3 and the shortest
            // distance of 1 that is 3 * 0.02 = 0.06, and longer flights get a tighter limit.
            EXPECT_LE(f.visibility, 1.0f + f.flySpeed * 0.02f / std::max(f.flyDistance, 1.0f));
        }
    }
    // Several flights per flake prove that landing leads to a new start; the checks above would
    // also pass if flakes never took off.
    for (int n : flights) EXPECT_GE(n, 3);
}

TEST(ShaderManager, SwapsByPrefixInOrderAndLeavesOthersAlone) {
    CourseWorld world;
    auto& assets = world.engine().assets();
    auto top = assets.load<engine::Material>("course_tile_top");
    auto sparkle = assets.load<engine::Material>("course_gem_sparkle");
    // Both original shaders are kept, so the later checks can compare the very same objects and
    // not just names.
    auto lit = top->shader();
    auto particle = sparkle->shader();
    ASSERT_EQ(lit->name(), "course/lit");

    engine::GameObject& holder = world.engine().scene().createObject("Swap");
    holder.setActive(false);
    auto& manager = holder.addComponent<game::ShaderManager>();
    // The null entry checks that an empty slot in the list is passed over.
    manager.materials = {top, sparkle, nullptr};
    // The second rule matches the first rule's result and replaces it again.
    manager.overrideShaders = {{"course/", assets.load<engine::Shader>("snow/lit")},
                               {"snow/", assets.load<engine::Shader>("course/unlit")},
                               {"nothing/", assets.load<engine::Shader>("course/terrain")}};
    holder.setActive(true);
    world.physicsSteps(1);
    // The rules run once, in list order: course/lit becomes snow/lit, then course/unlit. The first
    // rule is not tried again, although its prefix matches the final name.
    EXPECT_EQ(top->shader()->name(), "course/unlit");
    EXPECT_EQ(sparkle->shader(), particle);

    // The materials are shared by every scene: the scene's end restores them.
    holder.destroy();
    // The restoration is checked after a full frame, not straight after the destroy call.
    world.engine().runFrame(0.02);
    EXPECT_EQ(top->shader(), lit);
}

TEST(ShaderManager, TheWinterSceneCoversTheCourseInSnow) {
    CourseWorld world;
    world.engine().loadSceneNow("Winter");
    world.engine().runFrame(1.0 / 60.0);
    auto top = world.engine().assets().load<engine::Material>("course_tile_top");
    EXPECT_EQ(top->shader()->name(), "snow/lit");
    world.engine().loadSceneNow("Meadow");
    world.engine().runFrame(1.0 / 60.0);
    // This reads through the handle taken during Winter, so the shared material itself must have
    // been put back when the scene changed.
    EXPECT_EQ(top->shader()->name(), "course/lit");
}

}  // namespace
