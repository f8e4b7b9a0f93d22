// Listener lists, scroll motion and shape geometry.
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/scroll_motion.h"
#include "engine/ui/shape_mesh.h"
#include "engine/ui/ui_event.h"

namespace engine {
namespace {

// The handle from addListener is what removal needs. With the first listener gone, invoke(3) adds
// just 3 * 10 = 30, and after removeAllListeners the count of calls stays at 3.
TEST(UiEvent, ListenersRunInOrderAndCanBeRemovedOneOrAll) {
    UiEvent<int> event;
    std::vector<int> calls;
    const auto first = event.addListener([&](int v) { calls.push_back(v); });
    event.addListener([&](int v) { calls.push_back(v * 10); });
    event.invoke(2);
    EXPECT_EQ(calls, (std::vector<int>{2, 20}));
    event.removeListener(first);
    // Removing an id that no listener holds must leave the list as it is, so the second listener
    // still answers the next call.
    event.removeListener(999);
    event.invoke(3);
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
    event.removeAllListeners();
    event.invoke(4);
    EXPECT_EQ(calls.size(), 3u);
}

TEST(UiEvent, AListenerMayReplaceTheListDuringACall) {
    UiEvent<> event;
    int old = 0, fresh = 0;
    event.addListener([&] {
        ++old;
        // The running closure drops itself from the list and still reads its captures on the next
        // line, so invoke has to keep the callable alive until it returns.
        event.removeAllListeners();
        event.addListener([&] { ++fresh; });
    });
    event.addListener([&] { ++old; });  // still called: the list was taken at the start
    event.invoke();
    EXPECT_EQ(old, 2);
    EXPECT_EQ(fresh, 0);
    // The first call used the list as it stood at its start, which gave old = 2 and left the new
    // listener out. This second call sees the replaced list, so just fresh goes up.
    event.invoke();
    EXPECT_EQ(old, 2);
    EXPECT_EQ(fresh, 1);
}

TEST(ScrollMotion, CoastsAfterAFlingAndSlowsDownInsideItsRange) {
    ScrollMotion motion;
    motion.setRange(-1000, 0);
    motion.setViewSize(400);
    motion.beginDrag();
    for (int i = 0; i < 6; ++i) {
        motion.drag(-20);  // 20 units a frame at 60 frames a second: 1200 units/s
        motion.step(1.0f / 60.0f);
    }
    motion.endDrag();
    const float released = motion.offset();
    // Six drags of -20 give exactly -120: inside the range the content follows the finger one to
    // one, and the steps taken during the drag add no motion of their own.
    EXPECT_FLOAT_EQ(released, -120.0f);
    // The finger moved at 1200 units/s. A bound of 300 leaves room for a smoothed estimate but
    // still demands a real fling.
    EXPECT_LT(motion.velocity(), -300.0f);
    float previousSpeed = -motion.velocity();
    for (int i = 0; i < 30; ++i) {
        motion.step(1.0f / 60.0f);
        EXPECT_LE(-motion.velocity(), previousSpeed);
        previousSpeed = -motion.velocity();
    }
    EXPECT_LT(motion.offset(), released - 100.0f);  // kept moving after the finger left
    // Ten more seconds of steps. The speed must end at exactly zero rather than creep towards it,
    // and the offset must not rest below the lower limit of -1000.
    for (int i = 0; i < 600; ++i) motion.step(1.0f / 60.0f);
    EXPECT_EQ(motion.velocity(), 0.0f);
    EXPECT_GE(motion.offset(), -1000.0f);
}

TEST(ScrollMotion, StretchesPastTheEndWhileDraggedAndSpringsBack) {
    ScrollMotion motion;
    motion.setRange(-500, 0);
    motion.setViewSize(400);
    motion.beginDrag();
    // The offset starts at 0, which is already the upper limit, so the whole drag of 300 lies
    // outside the range.
    motion.drag(300);
    EXPECT_GT(motion.offset(), 0.0f);
    EXPECT_LT(motion.offset(), 300.0f);  // the band gives less than the finger moved
    motion.endDrag();
    // Two seconds are enough for the spring to land on the limit itself with no speed left.
    for (int i = 0; i < 120; ++i) motion.step(1.0f / 60.0f);
    EXPECT_FLOAT_EQ(motion.offset(), 0.0f);
    EXPECT_EQ(motion.velocity(), 0.0f);
}

// Sum of triangle areas weighted by vertex alpha: a coverage estimate of a shape.
float coverage(const UiMesh& mesh) {
    float area = 0.0f;
    const auto& v = mesh.vertices();
    const auto& i = mesh.indices();
    // Written as t + 2 < size because size() - 2 would wrap round for an empty mesh; an empty mesh
    // yields 0.
    for (std::size_t t = 0; t + 2 < i.size(); t += 3) {
        const auto& a = v[i[t]];
        const auto& b = v[i[t + 1]];
        const auto& c = v[i[t + 2]];
        const glm::vec2 ab = b.position - a.position, ac = c.position - a.position;
        // Half the absolute cross product, so the winding does not matter. The mean of the three
        // alphas is exact for alpha that varies linearly across a triangle: an edge fading from 1
        // to 0 counts as half its width, which keeps a fade centred on the outline at the nominal
        // area.
        area += std::abs(ab.x * ac.y - ab.y * ac.x) * 0.5f * (a.color.a + b.color.a + c.color.a) / 3.0f;
    }
    return area;
}

TEST(ShapeMesh, RoundedRectsAndCirclesCoverTheirAreaAtAnyScale) {
    for (float scale : {1.0f, 4.0f}) {
        SCOPED_TRACE(scale);
        const glm::mat4 toScreen = elementMatrix({100, 100, 0}, glm::quat(1, 0, 0, 0), glm::vec3(scale));
        UiMesh square, rounded, circle;
        addRoundedRect(square, toScreen, {{-50, -25}, {100, 50}}, 0.0f, glm::vec4(1));
        addRoundedRect(rounded, toScreen, {{-50, -25}, {100, 50}}, 20.0f, glm::vec4(1));
        addEllipse(circle, toScreen, {{-30, -30}, {60, 60}}, glm::vec4(1));
        // Areas grow with the square of the scale: at 4 the 100 by 50 rectangle covers 5000 * 16 =
        // 80000 square pixels.
        const float s2 = scale * scale;
        EXPECT_NEAR(coverage(square), 5000.0f * s2, 0.01f * 5000.0f * s2);
        // Four quarter circles of radius 20 replace four 20 by 20 corners, which takes away (4 -
        // pi) * 400, about 343, and leaves about 4657.
        const float roundedArea = 5000.0f - (4.0f - 3.14159265f) * 400.0f;
        EXPECT_NEAR(coverage(rounded), roundedArea * s2, 0.01f * roundedArea * s2);
        const float circleArea = 3.14159265f * 900.0f;
        EXPECT_NEAR(coverage(circle), circleArea * s2, 0.01f * circleArea * s2);
        // Larger on screen means more segments, so curves stay smooth.
        if (scale > 1.0f) {
            EXPECT_GT(circle.vertices().size(), 100u);
        }
    }
}

TEST(ShapeMesh, EdgesFadeOverOnePixelOnScreen) {
    const glm::mat4 toScreen = elementMatrix({0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(2.0f));
    UiMesh mesh;
    addRoundedRect(mesh, toScreen, {{0, 0}, {50, 50}}, 0.0f, glm::vec4(1, 0, 0, 1));
    float minX = 1e9f, maxClearX = -1e9f;
    // minX looks at every vertex, maxClearX at the fully transparent ones. The scale of 2 puts the
    // far edge at 50 * 2 = 100 pixels, and a fade measured in element units instead of pixels
    // would reach out to -1 rather than -0.5.
    for (const auto& v : mesh.vertices()) {
        minX = std::min(minX, v.position.x);
        if (v.color.a == 0.0f) maxClearX = std::max(maxClearX, v.position.x);
    }
    EXPECT_FLOAT_EQ(minX, -0.5f);       // half a pixel outside the edge at x = 0
    EXPECT_FLOAT_EQ(maxClearX, 100.5f); // and half a pixel outside the far edge
}

}  // namespace
}  // namespace engine
