// Layout maths: element rects from anchors and pivots, canvas scaling, screen <-> local points.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ui/canvas_scaling.h"
#include "engine/ui/rect_layout.h"

namespace engine {
namespace {

// The canvas root as a screen-space canvas lays it out: centred, scaled, screen-sized.
struct CanvasFrame {
    glm::vec2 screen;
    float scale;
    UiRect rootRect;
    glm::mat4 rootToScreen;
    explicit CanvasFrame(glm::vec2 screenSize) : screen(screenSize), scale(canvasScaleFactor(screenSize)) {
        RectAnchors root;
        root.sizeDelta = screen / scale;
        rootRect = layoutLocalRect({}, root);
        rootToScreen = elementMatrix(glm::vec3(screen * 0.5f, 0.0f), glm::quat(1, 0, 0, 0), glm::vec3(scale));
    }
    glm::mat4 elementToScreen(const RectAnchors& a, float degrees = 0.0f, glm::vec3 s = glm::vec3(1.0f)) const {
        const glm::quat turn = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
        return rootToScreen * elementMatrix(glm::vec3(layoutPivotPosition(rootRect, a), 0.0f), turn, s);
    }
};

TEST(CanvasScaling, FollowsTheScreenFromTheReference) {
    EXPECT_FLOAT_EQ(canvasScaleFactor({1280, 720}), 1.0f);
    EXPECT_FLOAT_EQ(canvasScaleFactor({2560, 1440}), 2.0f);
    EXPECT_NEAR(canvasScaleFactor({1280, 1440}, kReferenceResolution, 0.5f), std::sqrt(2.0f), 1e-5f);
    EXPECT_FLOAT_EQ(canvasScaleFactor({1280, 1440}, kReferenceResolution, 1.0f), 2.0f);
    EXPECT_FLOAT_EQ(canvasScaleFactor({1280, 1440}, kReferenceResolution, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(canvasScaleFactor({0, 720}), 1.0f);
}

TEST(RectLayout, StretchedAnchorsAddSizeDeltaAndPivotPlacesTheOrigin) {
    const UiRect parent{{-640, -360}, {1280, 720}};
    RectAnchors a;
    a.anchorMin = {0.0f, 0.0f};
    a.anchorMax = {1.0f, 0.5f};
    a.sizeDelta = {-40, 10};
    a.pivot = {0.0f, 1.0f};
    a.anchoredPosition = {20, -5};
    EXPECT_EQ(layoutSize(parent, a), glm::vec2(1240, 370));
    EXPECT_EQ(layoutLocalRect(parent, a), (UiRect{{0, -370}, {1240, 370}}));
    // Reference point: left edge, top of the anchor band (y = 0), then the offset.
    EXPECT_EQ(layoutPivotPosition(parent, a), glm::vec2(-620, -5));
    EXPECT_EQ(anchoredPositionFor(parent, a, {-600, 30}), glm::vec2(40, 30));
}

// A 100x60 element anchored to the lower-right corner, 20 units in from each side, pivot at its
// own lower-right corner: it must follow that corner of the screen at every screen size.
TEST(RectLayout, HitTestingFollowsAnchorsAndPivotAtTwoScreenSizes) {
    RectAnchors corner;
    corner.anchorMin = corner.anchorMax = {1.0f, 0.0f};
    corner.pivot = {1.0f, 0.0f};
    corner.anchoredPosition = {-20, 20};
    corner.sizeDelta = {100, 60};
    struct Case { glm::vec2 screen; };
    for (const Case c : {Case{{1280, 720}}, Case{{2400, 1080}}}) {
        SCOPED_TRACE(c.screen.x);
        const CanvasFrame frame(c.screen);
        const glm::mat4 toScreen = frame.elementToScreen(corner);
        const UiRect local = layoutLocalRect(frame.rootRect, corner);
        const float s = frame.scale;
        const glm::vec2 lowerRight(c.screen.x - 20 * s, 20 * s);
        EXPECT_TRUE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(-1, 1)));
        EXPECT_TRUE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(-99, 59) * s));
        EXPECT_FALSE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(1, 1)));
        EXPECT_FALSE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(-1, -1)));
        EXPECT_FALSE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(-101, 30) * s));
        EXPECT_FALSE(rectContainsScreenPoint(toScreen, local, lowerRight + glm::vec2(-50, 61) * s));
    }
}

TEST(RectLayout, ScreenPointToLocalPointUndoesRotationAndScale) {
    const CanvasFrame frame({1920, 1080});
    RectAnchors centre;  // anchored at the middle, pivot in its middle
    const glm::mat4 toScreen = frame.elementToScreen(centre, 90.0f, glm::vec3(2.0f));
    glm::vec2 local;
    // The element's +x points up the screen after a quarter turn; 2x scale on a 1.5x canvas.
    ASSERT_TRUE(screenPointToLocalPoint(toScreen, {960, 540 + 30}, local));
    EXPECT_NEAR(local.x, 10.0f, 1e-4f);
    EXPECT_NEAR(local.y, 0.0f, 1e-4f);
    ASSERT_TRUE(screenPointToLocalPoint(toScreen, {960 - 60, 540}, local));
    EXPECT_NEAR(local.x, 0.0f, 1e-4f);
    EXPECT_NEAR(local.y, 20.0f, 1e-4f);
    const glm::vec2 back = localPointToScreenPoint(toScreen, {12, -7});
    ASSERT_TRUE(screenPointToLocalPoint(toScreen, back, local));
    EXPECT_NEAR(local.x, 12.0f, 1e-4f);
    EXPECT_NEAR(local.y, -7.0f, 1e-4f);
}

TEST(RectLayout, EdgeOnOrZeroScaleHasNoLocalPoint) {
    glm::vec2 local;
    const glm::mat4 flat = elementMatrix({10, 10, 0}, glm::quat(1, 0, 0, 0), {0, 1, 1});
    EXPECT_FALSE(screenPointToLocalPoint(flat, {10, 10}, local));
    const glm::mat4 edgeOn = elementMatrix({10, 10, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)), glm::vec3(1));
    EXPECT_FALSE(screenPointToLocalPoint(edgeOn, {10, 10}, local));
    EXPECT_FALSE(rectContainsScreenPoint(edgeOn, {{-50, -50}, {100, 100}}, {10, 10}));
}

TEST(UiRect, GrowsToTheSmallestTouchTargetAroundItsCentre) {
    const UiRect small{{10, 10}, {20, 100}};
    EXPECT_EQ(small.grownTo(glm::vec2(kMinTouchTarget)), (UiRect{{-4, 10}, {48, 100}}));
}

}  // namespace
}  // namespace engine
