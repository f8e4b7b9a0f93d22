// Pointer routing: clicks need down and up on the same element, drags take over from presses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/pointer_router.h"

namespace engine {
namespace {

// Two buttons side by side inside a list that drags; the area right of x = 300 is empty.
class FakeTree : public PointerTargets {
public:
    static constexpr ObjectId kLeft{1, 1}, kRight{2, 1}, kList{3, 1};
    bool listDrags = true;
    std::vector<std::string> log;

    ObjectId hitTest(glm::vec2 p) override {
        if (p.x < 100) return kLeft;
        if (p.x < 200) return kRight;
        if (p.x < 300) return kList;
        return {};
    }
    ObjectId pressHandler(ObjectId hit) override { return hit == kList ? ObjectId{} : hit; }
    ObjectId dragHandler(ObjectId hit) override { return hit && listDrags ? kList : ObjectId{}; }
    void send(PointerEventKind kind, ObjectId target, const PointerEvent& e) override {
        static const char* names[] = {"down", "up", "click", "begin", "drag", "end"};
        const char* who = target == kLeft ? "L" : target == kRight ? "R" : "list";
        log.push_back(std::string(names[static_cast<int>(kind)]) + ":" + who + ":" + std::to_string(e.pointerId));
    }
};

using Log = std::vector<std::string>;

TEST(PointerRouter, ClickNeedsDownAndUpOnTheSameElement) {
    FakeTree tree;
    tree.listDrags = false;
    PointerRouter router(tree);
    router.pointerDown(-1, {50, 10});
    router.pointerUp(-1, {60, 10});
    EXPECT_EQ(tree.log, (Log{"down:L:-1", "up:L:-1", "click:L:-1"}));

    tree.log.clear();
    router.pointerDown(-1, {50, 10});
    router.pointerMove(-1, {150, 10});
    router.pointerUp(-1, {150, 10});  // released over the other button
    EXPECT_EQ(tree.log, (Log{"down:L:-1", "up:L:-1"}));

    tree.log.clear();
    router.pointerDown(-1, {150, 10});
    router.pointerUp(-1, {400, 10});  // released over nothing
    EXPECT_EQ(tree.log, (Log{"down:R:-1", "up:R:-1"}));

    tree.log.clear();
    router.pointerDown(-1, {400, 10});  // pressed on nothing, released on a button
    router.pointerUp(-1, {50, 10});
    EXPECT_TRUE(tree.log.empty());
}

TEST(PointerRouter, DragBeyondTheThresholdHandsThePressToTheListAndCancelsTheClick) {
    FakeTree tree;
    PointerRouter router(tree);
    router.pointerDown(3, {50, 10});
    router.pointerMove(3, {55, 10});  // under the 10 px threshold: still a press
    router.pointerMove(3, {62, 10});
    router.pointerMove(3, {70, 10});
    router.pointerUp(3, {70, 10});
    EXPECT_EQ(tree.log, (Log{"down:L:3", "begin:list:3", "up:L:3", "drag:list:3", "end:list:3"}));
}

TEST(PointerRouter, FingersAreTrackedApart) {
    FakeTree tree;
    tree.listDrags = false;
    PointerRouter router(tree);
    router.pointerDown(0, {50, 10});
    router.pointerDown(1, {150, 10});
    EXPECT_EQ(router.pressedCount(), 2u);
    router.pointerUp(1, {150, 10});
    router.pointerUp(0, {50, 10});
    EXPECT_EQ(tree.log, (Log{"down:L:0", "down:R:1", "up:R:1", "click:R:1", "up:L:0", "click:L:0"}));
    EXPECT_FALSE(router.isPressed(0));
}

TEST(PointerRouter, CancelEndsPressesWithoutClicks) {
    FakeTree tree;
    PointerRouter router(tree);
    router.pointerDown(0, {50, 10});
    router.pointerMove(0, {80, 10});
    router.pointerDown(1, {150, 10});
    tree.log.clear();
    router.cancelAll();
    EXPECT_EQ(tree.log, (Log{"up:R:1", "end:list:0"}));
    EXPECT_EQ(router.pressedCount(), 0u);
    router.pointerUp(0, {80, 10});  // the late up of a cancelled press is ignored
    EXPECT_EQ(tree.log.size(), 2u);
}

}  // namespace
}  // namespace engine
