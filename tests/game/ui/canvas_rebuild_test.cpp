// The main menu's canvas as content holds it: while nothing on it changes its triangles are
// neither built nor uploaded again; a change rebuilds the graphics it touches, not the others.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "ui_world.h"

namespace {

// The fixture owns a real world and borrows its UI system, so `ui` is good only as long as the
// loaded scene is. The tests don't look at pixels: they compare the system's build counters around
// a single frame.
class CanvasRebuild : public ::testing::Test {
protected:
    void SetUp() override {
        world.engine->loadSceneNow("MainMenu");
        world.run(3.0, 1.0 / 60.0);  // every opening animation is over
        ui = world.engine->scene().system<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
    }

    // A graphic of `T` that shows on the canvas now.
    template <class T>
    T& shownGraphic() {
        for (T* graphic : world.engine->scene().findAll<T>()) {
            // Being enabled is not enough to count as shown. A fully transparent graphic, or one
            // whose triangles have never been built, would make a case expect a rebuild that has
            // no reason to happen.
            if (!graphic->isActiveAndEnabled() || graphic->drawColor().a <= 0.0f || graphic->pieceBuilds() == 0) continue;
            // The check has to be `if constexpr`: the `text` member is looked up only for UiText,
            // so the template still compiles for images.
            if constexpr (std::is_same_v<T, engine::UiText>)
                if (graphic->text.empty()) continue;
            return *graphic;
        }
        // The function returns a reference and so has no "not found" value. The exception ends the
        // test as a failure instead.
        throw std::runtime_error("no graphic of that kind shows");
    }

    // The graphics drawn on `object` and below it.
    static std::uint64_t drawnIn(const engine::GameObject& object) {
        std::uint64_t count = 0;
        for (engine::Graphic* graphic : object.getComponentsInChildren<engine::Graphic>())
            if (graphic->isActiveAndEnabled() && graphic->pieceBuilds() > 0) ++count;
        return count;
    }

    struct Counts {
        std::uint64_t graphics, canvas;
        int uploads;
    };
    // Builds and uploads of one frame.
    Counts frame() {
        // This must be a copy. The counters run on for the life of the system, and a reference
        // would move along with them and make both differences zero. The upload count is read as
        // it stands, without a difference.
        const engine::UiSystem::MeshStats before = ui->meshStats();
        world.engine->runFrame(1.0 / 60.0);
        return {ui->meshStats().graphicsBuilt - before.graphicsBuilt, ui->meshStats().canvasBuilds - before.canvasBuilds,
                world.render->device().stats().meshUploads};
    }

    uitest::World world;
    engine::UiSystem* ui = nullptr;
};

TEST_F(CanvasRebuild, AnUnchangedCanvasIsNeitherBuiltNorUploadedAgain) {
    // At 1/60 s a frame this watches two seconds, so something that touches the canvas only now
    // and then is caught as well, and the message names the frame.
    for (int i = 0; i < 120; ++i) {
        const Counts counts = frame();
        ASSERT_EQ(counts.graphics, 0u) << "frame " << i;
        ASSERT_EQ(counts.canvas, 0u) << "frame " << i;
        ASSERT_EQ(counts.uploads, 0) << "frame " << i;
    }
}

TEST_F(CanvasRebuild, AChangeRebuildsTheGraphicsItTouchesOnly) {
    struct Case {
        const char* what;
        // Makes the change; returns how many graphics it touches.
        std::function<std::uint64_t()> change;
    };
    const Case cases[] = {
        {"a new text", [this] { shownGraphic<engine::UiText>().setText("12345"); return 1u; }},
        {"a text's colour", [this] { shownGraphic<engine::UiText>().color.g *= 0.5f; return 1u; }},
        {"an image's colour", [this] { shownGraphic<engine::UiImage>().color.r *= 0.5f; return 1u; }},
        {"an image's shape", [this] { shownGraphic<engine::UiImage>().cornerRadius += 3.0f; return 1u; }},
        {"an element moved, with what is on it",
         [this] {
             engine::GameObject& moved = shownGraphic<engine::UiImage>().gameObject();
             moved.transform().translate({4.0f, 0.0f, 0.0f});
             // Whatever hangs below the image moves with it, so the expected number is counted on
             // the spot: an image with two drawn children gives 3.
             return drawnIn(moved);
         }},
        {"an element hidden", [this] { shownGraphic<engine::UiImage>().gameObject().setActive(false); return 0u; }},
    };
    for (const Case& c : cases) {
        const std::uint64_t touched = c.change();
        const Counts changed = frame();
        EXPECT_EQ(changed.graphics, touched) << c.what;
        EXPECT_EQ(changed.canvas, 1u) << c.what;
        EXPECT_EQ(changed.uploads, 1) << c.what;
        // A second frame with nothing changed shows that the first one cleared the need to
        // rebuild. Both counts are unsigned, so their sum is zero only if each of them is.
        const Counts after = frame();
        EXPECT_EQ(after.graphics + after.canvas, 0u) << c.what << ": built again a frame later";
    }
}

TEST_F(CanvasRebuild, ANewScreenSizeRebuildsEveryGraphic) {
    std::uint64_t drawn = 0;
    for (engine::Graphic* graphic : world.engine->scene().findAll<engine::Graphic>())
        if (graphic->isActiveAndEnabled() && graphic->pieceBuilds() > 0) ++drawn;
    // The number of drawn graphics is taken before this call, with the same test as `drawnIn` but
    // over the whole scene.
    ui->setScreenSize({1600.0f, 900.0f});
    const Counts resized = frame();
    EXPECT_EQ(resized.graphics, drawn);
    EXPECT_EQ(resized.canvas, 1u);
}

}  // namespace
