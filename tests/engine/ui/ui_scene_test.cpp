// The interface kit on its fixture scene (content/scenes/test_ui.json): hits, clicks, controls.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaling.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/register.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace engine {
namespace {

// Runs an Engine on the test_ui scene and checks what its UiSystem hits, lays out, draws and
// reports. Each test gets a newly loaded scene at 1280x720 with input reading off, so presses come
// from direct pointer calls; the tests that go through an Input service switch reading back on and
// run frames to deliver the events. Points come from screenAt(), which brings the layout up to
// date and turns a fraction of an element's rect into screen pixels. Raycast results are compared
// by address with the objects of the scene, and control events are counted by listeners that
// capture locals of the test.
class UiScene : public ::testing::Test {
protected:
    // Runs once, before the first SetUp(), so the interface types are registered by the time a
    // scene that uses them is loaded.
    static void SetUpTestSuite() { registerUi(); }

    // A fatal failure in here makes gtest skip the test body, so the tests can use ui without
    // checking it for null.
    void SetUp() override {
        ProjectSettings project;
        project.scenes = {"test_ui"};
        engine = std::make_unique<Engine>(Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), project);
        engine->loadSceneNow("test_ui");
        ui = engine->scene().system<UiSystem>();
        ASSERT_NE(ui, nullptr);
        ui->setReadsInput(false);
        setScreen({1280, 720});
    }

    // Lays out at once, so a raycast right after it already sees the rects of the new size.
    void setScreen(glm::vec2 size) {
        ui->setScreenSize(size);
        ui->updateLayout();
    }
    // Throws instead of returning null: gtest reports the exception as a failure that names the
    // missing path, and callers can take the address of the result to compare it with a raycast.
    GameObject& object(std::string_view path) {
        GameObject* found = engine->scene().find(path);
        if (!found) throw std::runtime_error("fixture scene lacks " + std::string(path));
        return *found;
    }
    template <class T>
    T& component(std::string_view path) {
        T* found = object(path).getComponent<T>();
        if (!found) throw std::runtime_error("no such component on " + std::string(path));
        return *found;
    }
    // A point of an element given as a fraction of its rect (0.5, 0.5 is its centre).
    glm::vec2 screenAt(std::string_view path, glm::vec2 fraction = {0.5f, 0.5f}) {
        // A test may have moved something or changed the screen since the last pass; without this
        // the point could come from an old rect.
        ui->updateLayout();
        auto& rt = object(path).rectTransform<RectTransform>();
        const UiRect r = ui->rectOf(rt);
        // The rect is in the element's own space, so the matrix adds its place, scale and
        // rotation. On a rect from x = -100 to 100 a fraction of 0.25 gives local x = -50.
        // Fractions outside 0 to 1 give points beyond the edges, and y = 1 is the top.
        return localPointToScreenPoint(rt.localToWorldMatrix(), r.min + r.size * fraction);
    }
    // Press and lift follow each other with no frame between them, so a click has taken full
    // effect when this returns.
    void click(glm::vec2 point, int finger = 0) {
        ui->pointerDown(finger, point);
        ui->pointerUp(finger, point);
    }
    // Moves in equal steps with a frame of 1/60 s after each, so that time passes and a control
    // can measure a speed. The last move already reaches the end point, and the lift follows there
    // without another frame. Steps must be at least 1 for the pointer to move at all.
    void drag(glm::vec2 from, glm::vec2 to, int steps, int finger = 0) {
        ui->pointerDown(finger, from);
        for (int i = 1; i <= steps; ++i) {
            ui->pointerMove(finger, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            engine->runFrame(1.0 / 60.0);
        }
        ui->pointerUp(finger, to);
    }

    std::unique_ptr<Engine> engine;
    // Borrowed from the loaded scene, which the engine owns. The scene of kept objects has a
    // UiSystem of its own, which this pointer does not reach.
    UiSystem* ui = nullptr;
};

TEST_F(UiScene, ElementsFollowTheirAnchorsOnTwoScreenSizes) {
    // One screen is 16:9 and the other 20:9, so an element tied to the wrong edge or scaled by the
    // wrong factor shows up on at least one of them.
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(2400, 1080)}) {
        SCOPED_TRACE(screen.x);
        setScreen(screen);
        const float s = canvasScaleFactor(screen);
        // The title hangs from the top centre, 24 units down, whatever the screen.
        const glm::vec2 titleTop = screenAt("Canvas/Title", {0.5f, 1.0f});
        EXPECT_NEAR(titleTop.x, screen.x * 0.5f, 1e-3f);
        EXPECT_NEAR(titleTop.y, screen.y - 24.0f * s, 1e-3f);
        const glm::vec2 play = screenAt("Canvas/PlayButton");
        EXPECT_EQ(ui->raycast(play), &object("Canvas/PlayButton"));
        // The button is 320 units wide, so its right edge is 160 from the centre. One unit
        // further, turned into pixels by the canvas scale, the press falls through to the panel
        // behind.
        EXPECT_EQ(ui->raycast(play + glm::vec2(161, 0) * s), &object("Canvas/Panel"));
        EXPECT_EQ(ui->raycast(screenAt("Canvas/PlayButton", {0.99f, 0.99f})), &object("Canvas/PlayButton"));
        // The backdrop takes no hits: a point outside the panel hits nothing.
        EXPECT_EQ(ui->raycast({2.0f, 2.0f}), nullptr);
    }
}

TEST_F(UiScene, TouchTargetsAreAtLeastAFingertipWide) {
    // The toggle is drawn 44 units wide; its hit area is 48.
    const glm::vec2 centre = screenAt("Canvas/SoundToggle");
    // Half the drawn width is 22 and half the hit area is 24: 23.5 is off the picture but still a
    // hit, and 24.5 is a miss. The offsets are plain pixels, which works because the canvas scale
    // is 1 at the fixture's 1280x720.
    EXPECT_EQ(ui->raycast(centre + glm::vec2(23.5f, 0)), &object("Canvas/SoundToggle"));
    EXPECT_NE(ui->raycast(centre + glm::vec2(24.5f, 0)), &object("Canvas/SoundToggle"));
}

TEST_F(UiScene, ScreenPointToLocalPointOnARotatedElement) {
    auto& badge = object("Canvas/Badge").rectTransform<RectTransform>();
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1200)}) {
        SCOPED_TRACE(screen.x);
        setScreen(screen);
        const float s = canvasScaleFactor(screen);
        const glm::vec2 centre = screenAt("Canvas/Badge");
        // 30 units along the badge's own x axis, which is turned 12 degrees anticlockwise.
        const float a = glm::radians(12.0f);
        // The unit vector of a 12 degree turn is about (0.978, 0.208), so 30 units along the badge
        // are about (29.3, 6.2) on the canvas before scaling. Converting back has to undo both the
        // turn and the scale to arrive at (30, 0).
        const glm::vec2 along = centre + glm::vec2(std::cos(a), std::sin(a)) * 30.0f * s;
        glm::vec2 local;
        // Stops the test on failure, since local is not initialised and may hold nothing useful
        // unless the conversion succeeds.
        ASSERT_TRUE(ui->screenPointToLocalPoint(badge, along, local));
        EXPECT_NEAR(local.x, 30.0f, 1e-3f);
        EXPECT_NEAR(local.y, 0.0f, 1e-3f);
        EXPECT_EQ(ui->raycast(along), &object("Canvas/Badge"));
    }
}

TEST_F(UiScene, AClickNeedsDownAndUpOnTheSameButton) {
    auto& play = component<Button>("Canvas/PlayButton");
    int clicks = 0;
    play.onClick.addListener([&] { ++clicks; });
    click(screenAt("Canvas/PlayButton"));
    EXPECT_EQ(clicks, 1);
    // Two broken pairs: first a press on the button that is lifted over the toggle, then a press
    // on the panel that is lifted over the button. Neither may count, so the total stays at 1.
    ui->pointerDown(0, screenAt("Canvas/PlayButton"));
    ui->pointerUp(0, screenAt("Canvas/SoundToggle"));
    ui->pointerDown(0, screenAt("Canvas/Panel", {0.5f, 0.9f}));
    ui->pointerUp(0, screenAt("Canvas/PlayButton"));
    EXPECT_EQ(clicks, 1);
    // A control that is not interactable swallows a whole, otherwise valid click without calling
    // its listeners.
    play.interactable = false;
    click(screenAt("Canvas/PlayButton"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, OnlyLiveCanvasesTakeClicksAlsoAfterMovingToTheKeptScene) {
    auto& play = component<Button>("Canvas/PlayButton");
    int clicks = 0;
    play.onClick.addListener([&] { ++clicks; });
    // Taken once while the canvas is live and used for every later press, including those sent to
    // the kept scene. That holds only because both systems are given the same screen size.
    const glm::vec2 point = screenAt("Canvas/PlayButton");
    GameObject& canvas = object("Canvas");
    canvas.getComponent<Canvas>()->setEnabled(false);
    click(point);
    EXPECT_EQ(clicks, 0);
    canvas.getComponent<Canvas>()->setEnabled(true);
    click(point);
    EXPECT_EQ(clicks, 1);

    // Kept across scenes, the interface answers in the scene of kept objects.
    canvas.keepAcrossScenes();
    // The kept scene's UiSystem has its own input switch, screen size and layout, so the steps of
    // SetUp() are repeated for it before it can be pressed.
    UiSystem* kept = engine->keptScene().system<UiSystem>();
    ASSERT_NE(kept, nullptr);
    kept->setReadsInput(false);
    kept->setScreenSize({1280, 720});
    kept->updateLayout();
    kept->pointerDown(0, point);
    kept->pointerUp(0, point);
    EXPECT_EQ(clicks, 2);
    click(point);  // the loaded scene's interface no longer has it
    EXPECT_EQ(clicks, 2);
}

// Extent of the triangles drawn inside a screen box.
UiRect drawnBounds(const UiMesh& mesh, const UiRect& box) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiVertex& v : mesh.vertices())
        if (box.contains(v.position) && v.color.a > 0.0f) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    return {lo, hi - lo};
}

TEST_F(UiScene, PressingAButtonShowsItAndItsLabelHeld) {
    auto& play = component<Button>("Canvas/PlayButton");
    const auto& image = component<UiImage>("Canvas/PlayButton");
    const glm::vec2 lo = screenAt("Canvas/PlayButton", {0, 0}), hi = screenAt("Canvas/PlayButton", {1, 1});
    // Two pixels of margin on each side, hence 4 on the size, so that vertices lying exactly on
    // the button's edge are counted despite rounding.
    const UiRect box{lo - glm::vec2(2.0f), hi - lo + glm::vec2(4.0f)};
    const UiRect idle = drawnBounds(ui->buildMesh(), box);
    // A 120x60 box in the middle of the button leaves out its outer edges, 160 away to the left
    // and right, so the width found here follows the label. The held label is measured with the
    // same box.
    const UiRect label = drawnBounds(ui->buildMesh(), {box.center() - glm::vec2(60, 30), {120, 60}});
    EXPECT_NEAR(idle.size.x, 320.0f, 2.0f);

    ui->pointerDown(0, screenAt("Canvas/PlayButton"));
    EXPECT_TRUE(play.isPressed());
    // The tint for the pressed state shows only in drawColor(); the authored color stays as it is,
    // which is why the two can be compared here and must be equal again after the lift.
    EXPECT_LT(image.drawColor().r, image.color.r);  // darker while held
    const UiRect held = drawnBounds(ui->buildMesh(), box);
    const UiRect heldLabel = drawnBounds(ui->buildMesh(), {box.center() - glm::vec2(60, 30), {120, 60}});
    EXPECT_NEAR(held.size.x, 320.0f * play.pressedScale, 2.0f);  // shrinks around its centre
    EXPECT_NEAR(held.center().x, idle.center().x, 1.0f);
    EXPECT_LT(heldLabel.size.x, label.size.x - 2.0f);  // and its label with it

    ui->pointerUp(0, screenAt("Canvas/PlayButton"));
    EXPECT_FALSE(play.isPressed());
    EXPECT_EQ(image.drawColor(), image.color);
    // Compared with the measured idle width rather than 320, and far more tightly, because a
    // released button has to draw exactly as it did before.
    EXPECT_NEAR(drawnBounds(ui->buildMesh(), box).size.x, idle.size.x, 1e-3f);
}

TEST_F(UiScene, AControlHiddenWhileHeldLetsGoAndALaterLiftDoesNotClickIt) {
    auto& play = component<Button>("Canvas/PlayButton");
    int clicks = 0;
    play.onClick.addListener([&] { ++clicks; });
    const glm::vec2 point = screenAt("Canvas/PlayButton");
    ui->pointerDown(0, point);
    ASSERT_TRUE(play.isPressed());
    GameObject& button = play.gameObject();
    button.setActive(false);
    // The frame runs while the button is hidden, and the button is shown again before the check.
    // So the press must really have been dropped, not merely masked by the object being inactive.
    engine->runFrame(1.0 / 60.0);
    button.setActive(true);
    EXPECT_FALSE(play.isPressed());
    // Same finger and same point as the press: had the button kept its press, this would complete
    // a click.
    ui->pointerUp(0, point);
    EXPECT_EQ(clicks, 0);
    click(point);  // a fresh press works as ever
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiScene, ClickListenersCanBeRemoved) {
    auto& play = component<Button>("Canvas/PlayButton");
    std::vector<int> calls;
    play.onClick.addListener([&] { calls.push_back(1); });
    // addListener() returns a handle that removes just that one listener. The first listener's
    // handle is not kept, and it must still be called.
    const auto second = play.onClick.addListener([&] { calls.push_back(2); });
    play.onClick.removeListener(second);
    click(screenAt("Canvas/PlayButton"));
    EXPECT_EQ(calls, (std::vector<int>{1}));
    play.onClick.removeAllListeners();
    // An event emptied by removeAllListeners() accepts new listeners. The second click adds only
    // 3, which gives {1, 3} over both clicks.
    play.onClick.addListener([&] { calls.push_back(3); });
    click(screenAt("Canvas/PlayButton"));
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(UiScene, SliderFollowsPressAndDragAndReportsEachChangeOnce) {
    auto& slider = component<Slider>("Canvas/MusicSlider");
    std::vector<float> changes;
    slider.onValueChanged.addListener([&](float v) { changes.push_back(v); });
    EXPECT_FLOAT_EQ(slider.value(), 0.5f);
    // The handle travels along the handle area; a press there jumps the value to it.
    const glm::vec2 quarter = screenAt("Canvas/MusicSlider/HandleArea", {0.25f, 0.5f});
    const glm::vec2 beyond = screenAt("Canvas/MusicSlider/HandleArea", {1.5f, 0.5f});
    ui->pointerDown(0, quarter);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0], 0.25f, 1e-4f);
    // The position runs from 0.25 to 1.5 in steps of 0.125, so it reaches the right end at the
    // sixth move. The last four moves lie beyond it, keep the value at 1 and must not report
    // again.
    for (int i = 1; i <= 10; ++i) ui->pointerMove(0, quarter + (beyond - quarter) * (i / 10.0f));
    ui->pointerUp(0, beyond);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_FLOAT_EQ(changes.back(), 1.0f);
    // Equal neighbours in the list would mean that an event was sent without a change of value.
    for (std::size_t i = 1; i < changes.size(); ++i) EXPECT_NE(changes[i], changes[i - 1]);
    const std::size_t count = changes.size();
    slider.setValue(1.0f);
    slider.setValue(7.0f);  // clamped to the same value: no event
    EXPECT_EQ(changes.size(), count);
    // The handle and the fill show the value.
    EXPECT_FLOAT_EQ(object("Canvas/MusicSlider/HandleArea/Handle").rectTransform<RectTransform>().anchorMin().x, 1.0f);
    EXPECT_FLOAT_EQ(object("Canvas/MusicSlider/FillArea/Fill").rectTransform<RectTransform>().anchorMax().x, 1.0f);
    // The whole slider takes presses, not only its thin track: just above the track, at 75%.
    const glm::vec2 aboveTrack = screenAt("Canvas/MusicSlider/HandleArea", {0.75f, 0.9f});
    EXPECT_EQ(ui->raycast(aboveTrack), &object("Canvas/MusicSlider"));
    click(aboveTrack);
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
}

TEST_F(UiScene, ToggleFlipsOnClickAndReportsOnce) {
    auto& toggle = component<Toggle>("Canvas/SoundToggle");
    std::vector<bool> changes;
    toggle.onValueChanged.addListener([&](bool on) { changes.push_back(on); });
    // The scene authors the toggle as on, so the first click turns it off. The order of the
    // expected events below depends on this.
    EXPECT_TRUE(toggle.isOn());
    click(screenAt("Canvas/SoundToggle"));
    EXPECT_FALSE(toggle.isOn());
    // The checkmark's own active flag mirrors the state, so the picture is checked together with
    // isOn().
    EXPECT_FALSE(object("Canvas/SoundToggle").find("Checkmark")->activeSelf());
    toggle.setIsOn(false);  // no change: no event
    click(screenAt("Canvas/SoundToggle"));
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    EXPECT_TRUE(object("Canvas/SoundToggle").find("Checkmark")->activeSelf());
}

TEST_F(UiScene, DropdownOpensChoosesAnOptionAndReportsOnce) {
    auto& dropdown = component<Dropdown>("Canvas/FpsDropdown");
    std::vector<int> changes;
    dropdown.onValueChanged.addListener([&](int v) { changes.push_back(v); });
    auto& play = component<Button>("Canvas/PlayButton");
    int clicks = 0;
    play.onClick.addListener([&] { ++clicks; });

    click(screenAt("Canvas/FpsDropdown"));
    ASSERT_TRUE(dropdown.isExpanded());
    // While open the list takes every press: the button underneath the pointer gets nothing.
    click(screenAt("Canvas/PlayButton"));
    EXPECT_FALSE(dropdown.isExpanded());
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(changes.empty());

    click(screenAt("Canvas/FpsDropdown"));
    auto& rt = object("Canvas/FpsDropdown").rectTransform<RectTransform>();
    const UiRect list = dropdown.listRect();
    // The list's rect is in the dropdown's local space with y upwards, so rows are counted down
    // from its top. Row centres lie at 0.5, 1.5 and 2.5 item heights, and 2.5 is the third row,
    // index 2.
    const glm::vec2 third = localPointToScreenPoint(rt.localToWorldMatrix(),
                                                    {list.center().x, list.max().y - dropdown.itemHeight * 2.5f});
    EXPECT_EQ(dropdown.optionAt(third), 2);
    click(third);
    EXPECT_EQ(dropdown.value(), 2);
    EXPECT_EQ(component<UiText>("Canvas/FpsDropdown/Label").text, "40 fps");
    // The point is reused as it is, since the list opens in the same place while the layout stays
    // unchanged.
    click(screenAt("Canvas/FpsDropdown"));
    click(third);  // the same option again: no event
    EXPECT_EQ(changes, (std::vector<int>{2}));
    // There are five options, so the last index is 4. This comes after the comparison of the
    // events, which therefore covers only the choices made by clicking.
    dropdown.setValue(99);  // clamped to the last option
    EXPECT_EQ(dropdown.value(), 4);
}

TEST_F(UiScene, ListDragsGlidesAndStaysInRangeWithoutClickingItsItems) {
    auto& list = component<ScrollList>("Canvas/SkinList");
    auto& item = component<Button>("Canvas/SkinList/Content/Item2");
    int itemClicks = 0;
    item.onClick.addListener([&] { ++itemClicks; });
    const glm::vec2 start = screenAt("Canvas/SkinList/Content/Item2");
    // 300 pixels in 6 frames is 50 per frame, or 3000 pixels a second, which leaves speed for a
    // glide after the lift. Though pressed and lifted by the same finger, the item gets no click,
    // because the movement became a scroll.
    drag(start, start - glm::vec2(300, 0), 6);  // a quick flick to the left
    EXPECT_EQ(itemClicks, 0);
    const float released = list.offset();
    // The content follows the finger one to one, and the offset is negative when it has moved
    // left.
    EXPECT_NEAR(released, -300.0f, 1.0f);
    EXPECT_LT(list.velocity(), 0.0f);
    for (int i = 0; i < 20; ++i) engine->runFrame(1.0 / 60.0);
    EXPECT_LT(list.offset(), released - 50.0f);  // glided on after the finger left
    // Ten seconds of frames, long enough for the glide to end. The speed has to reach exactly 0,
    // not just a small value.
    for (int i = 0; i < 600; ++i) engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(list.velocity(), 0.0f);
    // A window of 1100 over content of 1700 allows offsets down to -600; the small tolerance is
    // for rounding.
    EXPECT_GE(list.offset(), 1100.0f - 1700.0f - 1e-3f);  // the content's right end at the window's
    // Items scrolled out of the window cannot be hit through the clipping.
    EXPECT_NE(ui->raycast(screenAt("Canvas/SkinList/Content/Item0")), &object("Canvas/SkinList/Content/Item0"));
    click(screenAt("Canvas/SkinList/Content/Item5"));
    EXPECT_EQ(component<Button>("Canvas/SkinList/Content/Item5").isPressed(), false);
}

TEST_F(UiScene, MovingAnElementEitherWayKeepsPositionAndAnchoredPositionTogether) {
    auto& rt = object("Canvas/PlayButton").rectTransform<RectTransform>();
    // One direction first: writing the anchored position moves the transform once the layout has
    // run. The two x values are equal because the button's anchor and pivot meet at the canvas
    // centre.
    rt.setAnchoredPosition({100, 0});
    ui->updateLayout();
    EXPECT_FLOAT_EQ(rt.localPosition().x, 100.0f);
    // Now the other direction: the screen centre is (640, 360), so a world position of (650, 380)
    // must be read back as an anchored position of (10, 20).
    rt.setPosition({640.0f + 10.0f, 360.0f + 20.0f, 0.0f});  // world = screen pixels on a 1280x720 canvas
    ui->updateLayout();
    EXPECT_NEAR(rt.anchoredPosition().x, 10.0f, 1e-4f);
    EXPECT_NEAR(rt.anchoredPosition().y, 20.0f, 1e-4f);
    EXPECT_EQ(ui->raycast({650.0f, 380.0f}), &object("Canvas/PlayButton"));
}

// A canvas is laid out again only when something beneath it or the screen changed, and then
// until a pass finds everything in place.
TEST_F(UiScene, OnlyACanvasInWhichSomethingChangedIsLaidOutAgain) {
    // Layout passes until one finds nothing to do (at most five calls).
    auto passesToSettle = [&] {
        std::uint64_t before = ui->canvasLayouts(), last = before;
        for (int call = 0; call < 5; ++call) {
            ui->updateLayout();
            if (ui->canvasLayouts() == last) break;
            last = ui->canvasLayouts();
        }
        return last - before;
    };
    // Uses up whatever loading left to do, so the counts below start from a canvas at rest.
    passesToSettle();
    GameObject& button = object("Canvas/PlayButton");
    auto& play = button.rectTransform<RectTransform>();
    const glm::vec3 placed = play.localPosition();
    EXPECT_EQ(passesToSettle(), 0u) << "an unchanged canvas was laid out";
    // Writes the same size back: a setter has to compare values, not just mark the canvas as
    // changed whenever it is called.
    play.setSizeDelta(play.sizeDelta());
    EXPECT_EQ(passesToSettle(), 0u) << "setting a rect to what it was is no change";

    struct Change {
        const char* what;
        std::function<void()> make;
        std::function<void()> check;  // what the layout made of it
    };
    const glm::vec2 anchored = play.anchoredPosition();
    // The changes run in this order and add up, each starting from what the last one left. The
    // second check can use the original y because the first change moves only x. The empty checks
    // belong to changes for which the counts alone are tested.
    const std::vector<Change> changes = {
        {"a rect", [&] { play.setAnchoredPosition(anchored + glm::vec2(30.0f, 0.0f)); },
         [&] { EXPECT_FLOAT_EQ(play.localPosition().x, placed.x + 30.0f); }},
        {"an element's local position", [&] { play.setLocalPosition(play.localPosition() + glm::vec3(0.0f, 12.0f, 0.0f)); },
         [&] { EXPECT_NEAR(play.anchoredPosition().y, anchored.y + 12.0f, 1e-4f); }},
        {"a child hidden", [&] { button.setActive(false); }, [] {}},
        {"a child shown", [&] { button.setActive(true); }, [] {}},
        {"the screen's size", [&] { ui->setScreenSize({1024, 768}); },
         [&] { EXPECT_EQ(object("Canvas").transform().localPosition(), glm::vec3(512.0f, 384.0f, 0.0f)); }},
    };
    for (const Change& change : changes) {
        change.make();
        // The first count shows that the change was noticed, the second that the layout came to
        // rest. Only then is the result checked.
        EXPECT_GE(passesToSettle(), 1u) << change.what;
        EXPECT_EQ(passesToSettle(), 0u) << change.what << ": the layout did not settle";
        change.check();
    }
    // Within the canvas only the moved element's subtree is laid out again (twice at most: the
    // pass that moves it, and the one that finds it in place), not its siblings'.
    const std::uint64_t elementsBefore = ui->elementLayouts();
    const float x = play.localPosition().x;
    play.setAnchoredPosition(play.anchoredPosition() + glm::vec2(5.0f, 0.0f));
    passesToSettle();
    EXPECT_FLOAT_EQ(play.localPosition().x, x + 5.0f);
    // The bounds follow the size of the button's subtree in the scene: with 2 elements, between 2
    // and 4 element layouts are allowed. Laying out the siblings as well would go over the upper
    // bound.
    const std::size_t subtree = button.getComponentsInChildren<RectTransform>().size();
    EXPECT_GE(ui->elementLayouts() - elementsBefore, subtree);
    EXPECT_LE(ui->elementLayouts() - elementsBefore, 2 * subtree);
}

TEST_F(UiScene, TouchesFromTheInputLayerArriveAsPointerEvents) {
    auto& input = engine->setService(std::make_shared<Input>());
    ui->setReadsInput(true);
    auto& play = component<Button>("Canvas/PlayButton");
    int clicks = 0;
    play.onClick.addListener([&] { ++clicks; });
    input.beginFrame();
    // The returned id is needed to lift the same finger later. Press and lift are put in separate
    // frames so that the held state can be seen between them.
    const int finger = input.injectTouchDown(screenAt("Canvas/PlayButton"));
    engine->runFrame(1.0 / 60.0);
    EXPECT_TRUE(play.isPressed());
    input.beginFrame();
    input.injectTouchUp(finger);
    engine->runFrame(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(play.isPressed());
}

TEST_F(UiScene, ACanvasMadeByCodeWithAPlainTransformLaysOutItsElements) {
    GameObject& canvas = engine->scene().createObject("CodeCanvas");
    canvas.addComponent<Canvas>().sortOrder = 5;
    // The last argument gives the object a RectTransform, which the next line needs. The canvas
    // above is made without it and keeps a plain transform, the case under test.
    GameObject& corner = engine->scene().createObject("Corner", &canvas, true);
    auto& rt = corner.rectTransform<RectTransform>();
    rt.setAnchors({0.0f, 1.0f});  // the top-left corner of the screen
    // With the pivot in the same corner as the anchors, the element hangs to the right and down
    // from the screen's top-left corner.
    rt.setPivot({0.0f, 1.0f});
    rt.setSizeDelta({100, 50});
    corner.addComponent<UiImage>();
    setScreen({1920, 1080});
    const float s = canvasScaleFactor({1920, 1080});
    EXPECT_EQ(ui->raycast({10.0f, 1080.0f - 10.0f}), &corner);
    // The element covers 100x50 units, so 99 and 49 units in from the corner are just inside, and
    // 101 units across is just past its right edge. Screen y counts from the bottom, hence the
    // subtraction from 1080.
    EXPECT_EQ(ui->raycast({99.0f * s, 1080.0f - 49.0f * s}), &corner);
    EXPECT_NE(ui->raycast({101.0f * s, 1080.0f - 10.0f}), &corner);
}

TEST_F(UiScene, ATouchGoesToTheTopmostCanvasOfTheLiveScenesOnly) {
    auto& input = engine->setService(std::make_shared<Input>());
    input.setScreenSize({1280, 720});
    ui->setReadsInput(true);
    // An overlay kept across scenes (a full-screen card) above the fixture's canvas.
    GameObject& overlay = engine->scene().createObject("Overlay", nullptr, true);
    overlay.addComponent<Canvas>().sortOrder = 10;
    GameObject& card = engine->scene().createObject("Card", &overlay, true);
    card.rectTransform<RectTransform>().setSizeDelta({400, 300});
    card.addComponent<UiImage>();
    auto& close = card.addComponent<Button>();
    // Moves the overlay to the kept scene, so two UiSystems now see the same touch and only one of
    // them may act on it.
    engine->keepAcrossScenes(overlay);
    UiSystem* keptUi = engine->keptScene().system<UiSystem>();
    ASSERT_NE(keptUi, nullptr);
    // Unlike in the earlier test with a kept canvas, this system is not told to stop reading
    // input, since the card has to get its taps from there.
    keptUi->setScreenSize({1280, 720});
    int closes = 0, plays = 0;
    close.onClick.addListener([&] { ++closes; });
    component<Button>("Canvas/PlayButton").onClick.addListener([&] { ++plays; });

    // Sends a tap the way a device would: down in one frame and up in the next, each handed over
    // by runFrame() to the systems of both scenes.
    auto tap = [&](glm::vec2 at) {
        input.beginFrame();
        const int finger = input.injectTouchDown(at);
        engine->runFrame(1.0 / 60.0);
        input.beginFrame();
        input.injectTouchUp(finger);
        engine->runFrame(1.0 / 60.0);
    };
    tap({640, 360});  // on the card, over the fixture's panel
    EXPECT_EQ(closes, 1);
    tap(screenAt("Canvas/PlayButton"));  // outside the card: the scene below takes it
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(closes, 1);
    // The card grows to the whole screen, so the point that reached the play button a moment ago
    // must now go to the card alone.
    card.rectTransform<RectTransform>().setSizeDelta({1280, 720});
    tap(screenAt("Canvas/PlayButton"));  // now covered by the card
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(closes, 2);
}

// Fills the member of the SDL_Event union that fits the type; any type other than motion is
// treated as a left button event. The engine counts y from the bottom, so y = 100 on a 720 pixel
// screen becomes row 620. Fractions of a pixel are cut off.
SDL_Event mouseEvent(Uint32 type, glm::vec2 screenPoint, int screenHeight) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = static_cast<int>(screenPoint.x);
        event.motion.y = screenHeight - static_cast<int>(screenPoint.y);  // SDL counts rows from the top
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = static_cast<int>(screenPoint.x);
        event.button.y = screenHeight - static_cast<int>(screenPoint.y);
    }
    return event;
}

TEST_F(UiScene, TheMouseDragsTheSliderThroughTheInputLayer) {
    auto& input = engine->setService(std::make_shared<Input>());
    input.setScreenSize({1280, 720});
    ui->setReadsInput(true);
    auto& slider = component<Slider>("Canvas/MusicSlider");
    int changes = 0;
    slider.onValueChanged.addListener([&](float) { ++changes; });
    const glm::vec2 from = screenAt("Canvas/MusicSlider/HandleArea", {0.5f, 0.5f});
    const glm::vec2 to = screenAt("Canvas/MusicSlider/HandleArea", {0.1f, 0.5f});
    input.beginFrame();
    input.handleEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, from, 720));
    engine->runFrame(1.0 / 60.0);
    // The press is at 0.5 and the four moves go to about 0.4, 0.3, 0.2 and 0.1, each in its own
    // frame.
    for (int i = 1; i <= 4; ++i) {
        input.beginFrame();
        input.handleEvent(mouseEvent(SDL_MOUSEMOTION, from + (to - from) * (i / 4.0f), 720));
        engine->runFrame(1.0 / 60.0);
    }
    input.beginFrame();
    input.handleEvent(mouseEvent(SDL_MOUSEBUTTONUP, to, 720));
    engine->runFrame(1.0 / 60.0);
    // The tolerance is wider than in the direct pointer test because the mouse events carry whole
    // pixels only.
    EXPECT_NEAR(slider.value(), 0.1f, 0.01f);
    EXPECT_GE(changes, 2);
    EXPECT_FALSE(slider.isPressed());
}

// A component of the game that content binds controls to.
struct Probe : Behaviour {
    std::vector<std::string> calls;
    void ping() { calls.push_back("ping"); }
    // The value is recorded in whole hundredths with the rest cut off; 0.75 can be stored exactly
    // as a float and so gives 75.
    void level(float v) { calls.push_back("level " + std::to_string(static_cast<int>(v * 100))); }
    void menu(int v) { calls.push_back("menu " + std::to_string(v)); }
};

TEST_F(UiScene, AuthoredCallsReachTheBoundMethodsWithTheirArgumentOrTheEventValue) {
    // The names are what the authored calls refer to, so they are registered before any call using
    // them is fired.
    UiActions::add("Probe.ping", &Probe::ping);
    UiActions::add("Probe.level", &Probe::level);
    UiActions::add("Probe.menu", &Probe::menu);
    GameObject& target = engine->scene().createObject("Target");
    auto& probe = target.addComponent<Probe>();
    auto& play = component<Button>("Canvas/PlayButton");
    // Three kinds of call: without an argument, with the authored argument 3, and with a name that
    // was not registered above. The last one must add nothing to the list and do no harm.
    play.clickCalls = {UiCall{&target, "Probe.ping", {}}, UiCall{&target, "Probe.menu", {UiCallValue{3}}},
                       UiCall{&target, "Probe.nothing", {}}};
    auto& slider = component<Slider>("Canvas/MusicSlider");
    // No argument is authored here, so the method gets the value of the event: setting the slider
    // to 0.75 from code arrives as level(0.75).
    slider.valueChangedCalls = {UiCall{&target, "Probe.level", {}}};
    click(screenAt("Canvas/PlayButton"));
    slider.setValue(0.75f);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"ping", "menu 3", "level 75"}));
    play.onClick.removeAllListeners();  // code listeners only: the authored calls stay
    click(screenAt("Canvas/PlayButton"));
    // Three entries from before plus ping and menu from the second click make 5.
    EXPECT_EQ(probe.calls.size(), 5u);
    // The authored calls still name this object after it is gone. The frame lets the removal take
    // effect before the click, and probe, a component of the object, must not be read from here
    // on.
    target.destroy();
    engine->runFrame(1.0 / 60.0);
    click(screenAt("Canvas/PlayButton"));  // a removed target is skipped, not a crash
    SUCCEED();
}

}  // namespace
}  // namespace engine
