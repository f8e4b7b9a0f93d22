// Still pieces: which course pieces are merged for drawing, and the merged segments of a real
// background living and going with the course.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "course_world.h"
#include "engine/core/scene.h"
#include "engine/platform/window.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/static_batch.h"
#include "game/core/n_random.h"
#include "game/core/run_state.h"
#include "game/core/seeded_run.h"
#include "game/core/content_manager.h"
#include "game/core/core_world.h"
#include "game/course/still_pieces.h"

namespace {

TEST(StillPieces, OnlyPiecesThatNeitherMoveNorAnimateAreStill) {
    course_test::CourseWorld world;
    const struct {
        const char* piece;
        bool still;
    } cases[] = {
        {"Course/Tile", true},       {"Course/TileSlope", true}, {"Course/Road", true},   {"Course/Stair", true},
        {"Course/Gem", false},       {"Course/Swing", false},    {"Course/Mine", false},  {"Course/Conveyor", false},
        {"Course/Pipe", true},       {"Course/Deck", true},      {"Course/Crate", true},
        {"Course/MetallWheel", false}, {"Course/SandClockBox", false}, {"Course/Board", false},
    };
    for (const auto& c : cases) EXPECT_EQ(game::isStillPiece(world.spawn(c.piece)), c.still) << c.piece;
}

// The renderers the cameras walk, and how many of the scene's mesh renderers a batch draws.
struct Drawn {
    std::size_t listed = 0;
    std::size_t merged = 0;
    std::size_t batches = 0;
};

Drawn drawn(engine::Engine& engine) {
    Drawn out;
    out.listed = engine.service<engine::RenderContext>()->registry().renderers().size();
    for (engine::MeshRenderer* renderer : engine.scene().findAll<engine::MeshRenderer>())
        if (renderer->batch()) ++out.merged;
    out.batches = engine.scene().findAll<engine::StaticBatch>().size();
    return out;
}

TEST(StillPieces, FinishedSegmentsOfEveryBackgroundAreMergedAndGoWithTheCourse) {
    std::unique_ptr<engine::Window> window;  // made first, so that it outlives the world's GL objects
    coretest::World world;
    // Drawn by the GPU: merging is for drawing.
    engine::WindowOptions options;
    options.width = 320;
    options.height = 180;
    options.offscreen = true;
    options.hidden = true;
    std::string error;
    window = engine::Window::create(options, &error);
    ASSERT_NE(window, nullptr) << error;
    engine::attachRenderer(*world.engine, window.get());
    // Seeded: a course drawn from the clock would now and then lay too little to merge in time.
    game::scriptRandomFromSeed(1, false);
    for (const char* scene : {"Meadow", "Desert", "Winter", "Storm"}) {
        world.engine->loadSceneNow(scene);
        for (int frame = 0; frame < 300; ++frame) world.engine->runFrame(1.0 / 60.0);
        const Drawn built = drawn(*world.engine);
        EXPECT_GE(built.batches, 2u) << scene;
        EXPECT_GT(built.merged, 20u) << scene << ": tiles, roads and boards are merged";
        for (engine::StaticBatch* batch : world.engine->scene().findAll<engine::StaticBatch>())
            EXPECT_GT(batch->pieceCount(), 0u) << scene;

        // A retry clears the course: the batches go with it and nothing is left merged.
        game::ContentManager* content = game::RunState::of(*world.engine).main<game::ContentManager>().get();
        ASSERT_NE(content, nullptr);
        content->clear();
        world.engine->scene().flushRemovals();
        const Drawn cleared = drawn(*world.engine);
        EXPECT_EQ(cleared.batches, 0u) << scene;
        EXPECT_EQ(cleared.merged, 0u) << scene;
        EXPECT_LT(cleared.listed, built.listed) << scene;
    }
    game::nRandom::feedFromClock();
}

TEST(StillPieces, HeadlessRunsMergeNothing) {
    coretest::World world;
    world.engine->loadSceneNow("Meadow");
    for (int frame = 0; frame < 300; ++frame) world.engine->runFrame(1.0 / 60.0);
    EXPECT_GT(world.engine->scene().findAll<engine::MeshRenderer>().size(), 50u);
    EXPECT_EQ(drawn(*world.engine).batches, 0u);
}

}  // namespace
