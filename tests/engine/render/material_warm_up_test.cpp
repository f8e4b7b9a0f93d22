// The warm-up at a scene's first frame: each loaded material's program is drawn once, equal
// state only once, and the frames after it need no program the device has not drawn with.
#include "engine/render/gl_device.h"
#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;

class MaterialWarmUpTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        addCamera({0, 2, -4}).transform().lookAt({0, 0, 2});
    }
    std::shared_ptr<engine::Material> load(const std::string& name) { return game->assets().load<engine::Material>(name); }
};

TEST_F(MaterialWarmUpTest, TheFirstFrameDrawsEachLoadedMaterialOnceAndLaterFramesCompileNothing) {
    // Two materials of one shader and modes need one program; another variant, a see-through
    // material and one that culls nothing need their own.
    const auto tile = load("test_tile"), road = load("test_road"), gem = load("course_gem"), glass = load("ball_glass"),
               bird = load("bird");
    game->runFrame(1.0 / 60.0);
    const engine::MaterialWarmUp& warmUp = context->materialWarmUp();
    EXPECT_FALSE(warmUp.pending());
    const int warmUpDraws = warmUp.draws();
    EXPECT_EQ(warmUpDraws, 4) << "tile and road share their program and modes";
    const int programsAfterWarmUp = context->device().programStates();

    for (const auto& material : {tile, road, gem, glass, bird}) addShape("tile", material, {0, 0, 2});
    for (int frame = 0; frame < 3; ++frame) game->runFrame(1.0 / 60.0);
    EXPECT_EQ(context->device().programStates(), programsAfterWarmUp) << "every program was ready";

    // The same materials again (a scene loaded anew) draw nothing more.
    for (const auto& material : {tile, road, gem, glass, bird}) context->materialWarmUp().add(material);
    game->runFrame(1.0 / 60.0);
    EXPECT_EQ(warmUp.draws(), warmUpDraws);
}

}  // namespace
