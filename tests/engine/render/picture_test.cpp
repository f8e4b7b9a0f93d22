// Offscreen pictures of small scenes, checked by their properties rather than exact pixels.
#include <glm/geometric.hpp>

#include "render_fixture.h"

namespace {

using render_test::OffscreenTest;
using render_test::shareNear;

TEST_F(OffscreenTest, SkyColourAtTheTopHorizonInTheMiddle) {
    const glm::vec4 sky(0.1f, 0.3f, 0.9f, 1.0f), horizon(0.95f, 0.9f, 0.8f, 1.0f);
    context->globals().setColor("_ColSky", sky);
    context->globals().setColor("_ColHor", horizon);
    context->globals().setColor("_ColGrn", glm::vec4(0.3f, 0.5f, 0.2f, 1.0f));
    engine::Camera& camera = addCamera();
    camera.fieldOfView = 90.0f;
    engine::Image image = frame();
    keep(image, "sky");
    const glm::vec3 top = glm::vec3(image.pixel(kWidth / 2, 0));
    const glm::vec3 middle = glm::vec3(image.pixel(kWidth / 2, kHeight / 2));
    EXPECT_LT(glm::distance(top, glm::vec3(sky)), glm::distance(top, glm::vec3(horizon))) << "top is nearer the sky colour";
    EXPECT_LT(glm::distance(middle, glm::vec3(horizon)), 0.08f) << "the horizon sits in the middle of a level view";
    EXPECT_GT(top.b, top.r);
}

TEST_F(OffscreenTest, ObjectsAppearOnTheSideTheyStandNotMirrored) {
    addCamera().clear = engine::CameraClear::Colour;
    game->scene().find("Camera")->getComponent<engine::Camera>()->backgroundColor = glm::vec4(0, 0, 0, 1);
    addShape("box", litMaterial({1, 0, 0, 1}), {3, 0, 10});
    addShape("box", litMaterial({0, 1, 0, 1}), {0, 2.5f, 10});
    engine::Image image = frame();
    keep(image, "sides");
    const glm::vec3 red(1, 0, 0), green(0, 1, 0);
    EXPECT_GT(shareNear(image, red, 0.1f, kWidth / 2, 0, kWidth, kHeight), 0.01f) << "+x shows right of the centre";
    EXPECT_EQ(shareNear(image, red, 0.1f, 0, 0, kWidth / 2, kHeight), 0.0f);
    EXPECT_GT(shareNear(image, green, 0.1f, 0, 0, kWidth, kHeight / 2), 0.01f) << "+y shows above the centre";
    EXPECT_EQ(shareNear(image, green, 0.1f, 0, kHeight / 2, kWidth, kHeight), 0.0f);
}

}  // namespace
