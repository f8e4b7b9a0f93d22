// The course look: flat faces lit differently, the ball's soft shadow, fog, the HIGH_RES
// variant, particles and 3D text, on a small course built from the real shaders.
#include <glm/geometric.hpp>

#include "engine/render/gl_device.h"
#include "engine/render/particle_system.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;
using render_test::shareNear;

// Sets fixed shader globals and one camera, but leaves the scene empty. Tests that need the course
// call buildCourse themselves; the others place their own objects and move the camera.
class LookTest : public OffscreenTest {
protected:
    void SetUp() override {
        OffscreenTest::SetUp();
        auto& g = context->globals();
        // The tests below repeat _ColSky and _ColHor as literal colours when they compare pixels,
        // so a change here has to be made there too.
        g.setColor("_ColSky", {0.35f, 0.62f, 0.95f, 1});
        g.setColor("_ColHor", {0.88f, 0.94f, 1.0f, 1});
        g.setColor("_ColGrn", {0.5f, 0.58f, 0.5f, 1});
        g.setColor("_ColEnv", {0.58f, 0.71f, 0.82f, 1});
        g.setFloat("_PlayerRadius", 0.5f);
        g.setFloat("_ShadowHardness", 0.3f);
        g.setFloat("_S_Atten", 1.0f);
        g.setTexture("_NoiseBumpTexGlobal", context->assets().texture("noise_course"));
        g.setTexture("_NoiseBumpDeepTexGlobal", context->assets().texture("noise_coarse"));
        engine::Camera& camera = addCamera({0, 3.2f, -4.5f});
        camera.transform().lookAt({0, 0.5f, 3});
    }
    void buildCourse() {
        auto tile = context->assets().material("test_tile");
        // Lays 24 rows of three tiles, 1.1 apart, with gaps where x + z is a multiple of 5. Row 0
        // lacks its middle tile, row 1 its left one, rows 2 and 3 are whole and row 4 lacks its
        // right one.
        for (int z = 0; z < 24; ++z)
            for (int x = -1; x <= 1; ++x)
                if ((x + z) % 5 != 0) addShape("tile", tile, {x * 1.1f, 0, z * 1.1f}, {1, 1, 1});
        addShape("road_straight", context->assets().material("test_road"), {3.2f, 0.1f, 6}, {1.4f, 1, 12});
        addShape("pipe_turn", context->assets().material("test_pipe"), {-3.5f, 0.4f, 2});
        addShape("gem", context->assets().material("test_gem"), {1.1f, 0.9f, 3}, glm::vec3(0.5f));
        addShape("sphere", context->assets().material("test_ball"), ballPosition);
        // The shader draws the shadow from this global and not from the sphere, so the two must be
        // given the same position.
        context->globals().setVector("_PlayerPos", glm::vec4(ballPosition, 0));
    }
    // Above the middle tile of row 1, at z = 1 * 1.1. The gap rule keeps that tile since 0 + 1 is
    // not a multiple of 5, so the shadow has a surface to fall on.
    glm::vec3 ballPosition{0, 0.65f, 1.1f};
};

TEST_F(LookTest, CourseLooksAsBuilt) {
    buildCourse();
    engine::Image image = frame();
    keep(image, "look");
    // Pieces cover the lower half; the sky the top rows.
    EXPECT_LT(shareNear(image, {0.88f, 0.94f, 1.0f}, 0.06f, 0, kHeight * 2 / 3, kWidth, kHeight), 0.6f);
    // Row 0 is the top of the picture. Both the sky and the horizon colour have more blue than
    // red, so this holds for any mix of them.
    EXPECT_GT(image.pixel(kWidth / 2, 0).b, image.pixel(kWidth / 2, 0).r);
}

// A camera right above a plane looking down, with black behind it.
class TopDownTest : public LookTest {
protected:
    void SetUp() override {
        LookTest::SetUp();
        engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
        camera.transform().setPosition({0, 6, 0});
        // The view runs straight down the y axis, so y cannot serve as the up direction. Passing z
        // instead fixes which way the picture is turned.
        camera.transform().lookAt({0, 0, 0}, {0, 0, 1});
        camera.fieldOfView = 60.0f;
        addShape("plane", context->assets().material("test_tile"), {0, 0, 0}, glm::vec3(20.0f));
    }
    // Returns the sum of the three channels, from 0 to 3, at the pixel where the world point
    // appears. There is no bounds check, so the point must be in view: from a height of 6 with a
    // 60 degree angle, about 6 * tan(30) = 3.46 units show on each side of the centre.
    float brightnessAt(const engine::Image& image, const glm::vec3& world) {
        engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
        glm::vec3 p = camera.worldToScreenPoint(world, image.width, image.height);
        glm::vec4 c = image.pixel(static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r + c.g + c.b;
    }
};

TEST_F(TopDownTest, BallShadowDarkensTheSurfaceUnderTheBallOnly) {
    // Only the global is set and no sphere is added, so nothing hides the darkened surface from
    // the camera above.
    context->globals().setVector("_PlayerPos", {0, 1, 0, 0});
    engine::Image shadowed = frame();
    keep(shadowed, "shadow");
    EXPECT_LT(brightnessAt(shadowed, {0, 0, 0}), brightnessAt(shadowed, {3, 0, 0}) * 0.8f) << "dark under the ball";
    // Two points on opposite sides must match, which shows that the plane is evenly lit and that
    // the dark centre is really the shadow.
    EXPECT_NEAR(brightnessAt(shadowed, {3, 0, 0}), brightnessAt(shadowed, {-3, 0, 1}), 0.02f) << "untouched away from it";

    // The ball under the surface casts nothing onto it.
    context->globals().setVector("_PlayerPos", {0, -1, 0, 0});
    engine::Image below = frame();
    EXPECT_NEAR(brightnessAt(below, {0, 0, 0}), brightnessAt(below, {3, 0, 0}), 0.02f);
}

TEST_F(TopDownTest, ShadowHardnessSharpensTheEdge) {
    context->globals().setVector("_PlayerPos", {0, 1, 0, 0});
    // Renders with the given hardness and counts the pixels of the middle row that are neither
    // dark nor lit. The limits lie a tenth in from each end: with dark at 1.0 and lit at 2.0,
    // values between 1.1 and 1.9 count. Both ends are measured anew in each picture, so a change
    // in overall darkness does not affect the count.
    auto edgeWidth = [&](float hardness) {
        context->globals().setFloat("_ShadowHardness", hardness);
        engine::Image image = frame();
        const float lit = brightnessAt(image, {3, 0, 0}), dark = brightnessAt(image, {0, 0, 0});
        int between = 0;
        for (int x = 0; x < image.width; ++x) {
            glm::vec4 c = image.pixel(x, image.height / 2);
            float b = c.r + c.g + c.b;
            if (b > dark + 0.1f * (lit - dark) && b < lit - 0.1f * (lit - dark)) ++between;
        }
        return between;
    };
    // C++ does not fix which call runs first, but each one sets the hardness it needs, so the
    // order does not matter.
    EXPECT_LT(edgeWidth(1.0f), edgeWidth(0.0f));
}

TEST_F(LookTest, FlatFacesAreLitDifferentlyAndFarPiecesFadeToTheHorizon) {
    engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
    camera.transform().setPosition({0, 2, 0});
    camera.transform().lookAt({0, 0, 6});
    auto tile = context->assets().material("test_tile");
    engine::MeshRenderer& box = addShape("box", tile, {0, 0, 6}, glm::vec3(2.0f));
    // Turned by 45 degrees, the box points an upright edge at the camera, with one face on either
    // side of x = 0.
    box.transform().setEulerAngles({0, 45, 0});
    // The far box is centred at z = 130 and scaled by 20, so the sample at z = 120 further down is
    // half its depth in front of the centre.
    addShape("box", tile, {30, 2, 130}, glm::vec3(20.0f));
    engine::Image image = frame();
    keep(image, "faces");
    auto at = [&](const glm::vec3& world) {
        glm::vec3 p = camera.worldToScreenPoint(world, image.width, image.height);
        return glm::vec3(image.pixel(static_cast<int>(p.x), static_cast<int>(p.y)));
    };
    // The left and right samples mirror each other across the edge. With a single tile material on
    // the box, a difference between them comes from the lighting of the faces.
    const glm::vec3 left = at({-0.5f, 0, 6 - 0.5f}), right = at({0.5f, 0, 6 - 0.5f}), top = at({0, 1, 6});
    EXPECT_GT(glm::distance(left, right), 0.03f) << "the two faces towards the camera differ";
    EXPECT_GT(glm::distance(top, left), 0.03f);
    const glm::vec3 horizon(0.88f, 0.94f, 1.0f);
    // Compared with the near face instead of a fixed number, so the check leaves the exact fog
    // curve open.
    EXPECT_LT(glm::distance(at({30, 2, 120}), horizon), glm::distance(left, horizon) * 0.5f) << "fog towards the horizon colour";
}

TEST_F(LookTest, TheSkyRisesFromTheHorizonColourToTheSkyColour) {
    engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
    camera.clear = engine::CameraClear::Sky;
    camera.transform().setPosition({0, 0, 0});
    camera.transform().lookAt({0, 0.45f, 1});  // the horizon in the lower part of the picture
    // Both variants must pass the same checks. The keyword is set explicitly in each pass, so
    // neither depends on what was set before.
    for (const bool highRes : {false, true}) {
        if (highRes) context->globals().enableKeyword("HIGH_RES");
        else context->globals().disableKeyword("HIGH_RES");
        engine::Image image = frame();
        const glm::vec3 sky(0.35f, 0.62f, 0.95f), horizon(0.88f, 0.94f, 1.0f);
        // Averages a whole row, which leaves only the change from top to bottom.
        auto row = [&](int y) {
            glm::vec3 sum(0.0f);
            for (int x = 0; x < image.width; ++x) sum += glm::vec3(image.pixel(x, y));
            return sum / static_cast<float>(image.width);
        };
        const glm::vec3 top = row(0), middle = row(image.height / 2);
        EXPECT_LT(glm::distance(top, sky), glm::distance(top, horizon)) << "high res " << highRes;
        // Row 0 is the top, so the middle of the picture lies closer to the horizon and must be
        // nearer to its colour.
        EXPECT_LT(glm::distance(middle, horizon), glm::distance(top, horizon)) << "high res " << highRes;
        // Smooth, without steps from the grid it is worked out on: neighbouring rows differ little.
        for (int y = 1; y < image.height; ++y)
            ASSERT_LT(glm::distance(row(y), row(y - 1)), 0.03f) << "row " << y << " high res " << highRes;
    }
}

TEST_F(LookTest, HighResVariantCompilesAndRendersDifferently) {
    std::shared_ptr<engine::Shader> lit = context->assets().shader("course/lit");
    // The cast is unchecked and holds only while the fixture's context runs on a GlDevice; prepare
    // is called through that type.
    auto& device = static_cast<engine::GlDevice&>(context->device());
    const std::vector<engine::ShaderValueId> highRes{engine::shaderValueId("HIGH_RES")};
    std::string error;
    // Each variant is prepared by itself before anything is drawn, so a shader error is reported
    // with its message and not as a wrong picture.
    EXPECT_TRUE(device.prepare(*lit, lit->variantFor({}, {}), &error)) << error;
    EXPECT_TRUE(device.prepare(*lit, lit->variantFor(highRes, {}), &error)) << error;
    EXPECT_NE(lit->variantFor(highRes, {}), lit->variantFor({}, {}));

    buildCourse();
    context->globals().disableKeyword("HIGH_RES");
    engine::Image low = frame();
    context->globals().enableKeyword("HIGH_RES");
    engine::Image high = frame();
    keep(high, "look_high_res");
    int differing = 0;
    // There are four bytes per pixel, so a step of 4 compares only the red channel. Differences of
    // up to 6 out of 255 are ignored.
    for (std::size_t i = 0; i < low.rgba.size(); i += 4)
        if (std::abs(int(low.rgba[i]) - int(high.rgba[i])) > 6) ++differing;
    // Dividing by 50 asks for more than 2 percent of all pixels to differ.
    EXPECT_GT(differing, kWidth * kHeight / 50) << "the per-pixel variant shows on the pieces";
    // Both show the course: most of the lower half is not sky.
    for (const engine::Image* image : {&low, &high}) {
        EXPECT_LT(shareNear(*image, {0.88f, 0.94f, 1.0f}, 0.05f, 0, kHeight / 2, kWidth, kHeight), 0.5f);
    }
}

TEST_F(LookTest, TextShowsWhereItStands) {
    engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
    camera.transform().setPosition({0, 0, 0});
    // glm's quaternion constructor takes w first, so this is the identity rotation, with the
    // camera looking along positive z towards the sign.
    camera.transform().setRotation(glm::quat(1, 0, 0, 0));
    camera.clear = engine::CameraClear::Colour;
    camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    engine::GameObject& sign = game->scene().createObject("Sign");
    // Placed to the right of the view axis, so that the left half of the picture can be required
    // to hold no yellow at all.
    sign.transform().setPosition({2.5f, 0, 8});
    auto& text = sign.addComponent<engine::TextMesh>();
    text.text = "1,234.50";
    text.size = 1.2f;
    text.color = {1, 1, 0, 1};
    engine::Image image = frame();
    keep(image, "text");
    glm::vec3 centre = camera.worldToScreenPoint({2.5f, 0, 8}, kWidth, kHeight);
    const int cx = static_cast<int>(centre.x), cy = static_cast<int>(centre.y);
    // The window is 80 by 24 pixels around the projected centre. Thin glyphs fill only a small
    // part of it, hence the low share.
    EXPECT_GT(shareNear(image, {1, 1, 0}, 0.3f, cx - 40, cy - 12, cx + 40, cy + 12), 0.08f) << "glyphs where the text stands";
    EXPECT_EQ(shareNear(image, {1, 1, 0}, 0.3f, 0, 0, kWidth / 2, kHeight), 0.0f) << "nothing on the other side";
    // Reading order: the first character is further left than the last.
    int leftmost = kWidth, rightmost = -1;
    // Finds the outermost lit pixels on the text's centre row. The starting values lie outside the
    // picture, so a row without glyphs fails both checks below. Red is enough to find yellow on
    // black.
    for (int x = 0; x < kWidth; ++x)
        if (image.pixel(x, cy).r > 0.5f) leftmost = std::min(leftmost, x), rightmost = std::max(rightmost, x);
    EXPECT_LT(leftmost, cx);
    EXPECT_GT(rightmost, cx);
}

TEST_F(LookTest, ParticlesDrawAsCameraFacingQuads) {
    engine::Camera& camera = *game->scene().find("Camera")->getComponent<engine::Camera>();
    camera.transform().setPosition({0, 0, 0});
    camera.transform().setRotation(glm::quat(1, 0, 0, 0));
    camera.clear = engine::CameraClear::Colour;
    camera.backgroundColor = glm::vec4(0, 0, 0, 1);
    engine::GameObject& emitter = game->scene().createObject("Sparks");
    emitter.transform().setPosition({-2, 0, 8});
    auto& particles = emitter.addComponent<engine::ParticleSystem>();
    // Start and end values are equal for colour and size, so the particle looks the same at
    // whatever age the frame catches it.
    particles.startColor = particles.endColor = {1, 1, 1, 1};
    particles.startSize = particles.endSize = 0.6f;
    particles.startSpeed = 0.0f;
    // With no emission of its own and no speed, the system shows just the one particle emitted
    // below, still at the emitter's position.
    particles.emissionRate = 0.0f;
    particles.emit(1);
    engine::Image image = frame();
    keep(image, "particles");
    glm::vec3 p = camera.worldToScreenPoint({-2, 0, 8}, kWidth, kHeight);
    EXPECT_GT(image.pixel(static_cast<int>(p.x), static_cast<int>(p.y)).r, 0.8f);
    // The emitter stands left of the view axis, so the right half must stay free of white.
    EXPECT_EQ(shareNear(image, {1, 1, 1}, 0.2f, kWidth / 2, 0, kWidth, kHeight), 0.0f);
}

}  // namespace
