// The control schemes: stored options and their defaults, tilt calibration and steering, and the
// joystick widget's geometry in fixed and dynamic placement.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <functional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/rect_transform.h"
#include "engine/input/sdl_events.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_state.h"
#include "game/player/joystick.h"
#include "game/player/player.h"
#include "game/player/player_controller_acceleration.h"
#include "game/player/player_controller_joystick.h"
#include "game/ui/toast.h"
#include "player_world.h"

namespace {

using game::Joystick;
using game::PlayerControllerAcceleration;
using game::PlayerControllerJoystick;

// Each test gets its own world and with it an empty preference store in a fresh folder, so a
// stored option can only come from the test itself. The pointers are borrowed from the scene and
// are valid only while `world` lives. SetUp does not enable the schemes: enable() is what reads
// the store, so a test can put values there first.
class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& canvas = world.engine().scene().createObject("Canvas", nullptr, true);
        canvas.addComponent<engine::Canvas>();
        widget = world.spawn("UI/Joystick", &canvas.transform()).getComponent<Joystick>();
        engine::GameObject& controls = world.spawn("Scene/Controls");
        stickScheme = controls.find("Joystick Controls")->getComponent<PlayerControllerJoystick>();
        tiltScheme = controls.find("Tilt Controls")->getComponent<PlayerControllerAcceleration>();
        ASSERT_TRUE(widget && stickScheme && tiltScheme);
        // The widget and the schemes come from separate templates, so the link between them is
        // made by hand. Without it a scheme would store its options but change nothing on the
        // screen.
        stickScheme->joystick = widget;
        ui = world.engine().scene().system<engine::UiSystem>();
        ASSERT_NE(ui, nullptr);
        // A fixed size keeps the raw pixel presses further down, such as (300, 250) and (1100,
        // 600), at the same place relative to the widget on every run. The layout follows because
        // it has to be worked out for the new size.
        ui->setScreenSize({1280.0f, 720.0f});
        ui->updateLayout();
    }

    // With gravity and drag off and the ball lifted to 50, well above anything near the origin,
    // its horizontal speed comes from the pushes alone, so a test can compare it with power times
    // step. Call it before enable() in a test that steers: a scheme enabled without a ball ends up
    // disabled.
    game::Player& spawnBall() {
        auto* player = world.spawn("Prefabs/Players/SKIN_earth").getComponent<game::Player>();
        world.physicsSteps(1);
        player->rb->setUseGravity(false);
        player->rb->setDrag(0.0f);
        player->rb->setPosition({0.0f, 50.0f, 0.0f});
        return *player;
    }
    engine::RectTransform& base() { return *widget->baseRect; }
    engine::RectTransform& stick() { return *widget->stickRect; }
    // Screen pixels per unit of the base's own space.
    float baseScale() { return base().lossyScale().x; }
    // Updates the layout first, so a change of scale or placement made just before is already in
    // the result. The value is in screen pixels, the space in which touches are injected.
    glm::vec2 baseCentre() {
        ui->updateLayout();
        return glm::vec2(base().position());
    }
    // Works only for an element that carries a UiImage; the component is used without a null
    // check.
    float alphaOf(engine::RectTransform& element) { return element.gameObject().getComponent<engine::UiImage>()->color.a; }

    player_test::PlayerWorld world;
    Joystick* widget = nullptr;
    PlayerControllerJoystick* stickScheme = nullptr;
    PlayerControllerAcceleration* tiltScheme = nullptr;
    engine::UiSystem* ui = nullptr;
};

TEST_F(Controls, AFreshStoreGivesTheDefaultsAndEnableStoresThem) {
    spawnBall();
    tiltScheme->enable();
    stickScheme->enable();
    EXPECT_FALSE(tiltScheme->disabled);
    EXPECT_FLOAT_EQ(tiltScheme->acceleration, 3.0f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationX, 0.0f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationY, 0.5f);
    EXPECT_FLOAT_EQ(stickScheme->opaque, 0.25f);
    EXPECT_FLOAT_EQ(stickScheme->joystickScale, 1.0f);
    EXPECT_FALSE(stickScheme->isDynamic);
    engine::PreferenceStore& store = world.store();
    // The fallback of -1 differs from every default, so these checks fail when enable() only set
    // the fields and left the key unwritten.
    EXPECT_FLOAT_EQ(store.getFloat("Acceleration", -1), 3.0f);
    EXPECT_FLOAT_EQ(store.getFloat("CalibrationX", -1), 0.0f);
    EXPECT_FLOAT_EQ(store.getFloat("CalibrationY", -1), 0.5f);
    EXPECT_FLOAT_EQ(store.getFloat("JoystickAlpha", -1), 0.25f);
    EXPECT_FLOAT_EQ(store.getFloat("JoystickScale", -1), 1.0f);
    EXPECT_EQ(store.getInt("JoystickDynamic", -1), 0);
    // Applied to the widget: fixed placement, the base a padding away from its corner.
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(alphaOf(base()), 0.25f);
    EXPECT_FLOAT_EQ(alphaOf(stick()), 0.5f);  // the knob is drawn stronger than its base
    EXPECT_EQ(base().localPosition(), glm::vec3(350.0f, 350.0f, 0.0f));
}

TEST_F(Controls, StoredOptionsComeBackOnEnableAndResetRestoresTheDefaults) {
    // The store has to be filled before enable(), which copies it into the fields and on to the
    // widget.
    world.store().setFloat("Acceleration", 5.0f);
    world.store().setFloat("JoystickScale", 1.5f);
    world.store().setInt("JoystickDynamic", 1);
    tiltScheme->enable();
    stickScheme->enable();
    EXPECT_FLOAT_EQ(tiltScheme->acceleration, 5.0f);
    EXPECT_FLOAT_EQ(stickScheme->joystickScale, 1.5f);
    EXPECT_TRUE(widget->isDynamic);
    // In dynamic placement the base stays hidden until something holds the stick, so the hidden
    // base shows that the stored option reached the widget and not just the scheme.
    EXPECT_FALSE(base().gameObject().activeSelf());
    tiltScheme->resetSettings();
    stickScheme->resetSettings();
    // Reset goes through to the store as well as the widget; otherwise the old options would
    // return at the next enable().
    EXPECT_FLOAT_EQ(world.store().getFloat("Acceleration", -1), 3.0f);
    EXPECT_FLOAT_EQ(world.store().getFloat("JoystickScale", -1), 1.0f);
    EXPECT_EQ(world.store().getInt("JoystickDynamic", -1), 0);
    EXPECT_TRUE(base().gameObject().activeSelf());
}

TEST_F(Controls, CalibrateMakesTheCurrentAttitudeNeutral) {
    tiltScheme->enable();
    // The reading must be in place before calibrate(), which takes the current one and stores its
    // negative. Steering then adds the offset: 0.1 + -0.1 and -0.7 + 0.7 both give 0, so this
    // attitude is the new neutral. The z part plays no role. No ball is needed for any of this.
    world.input().injectAcceleration(glm::vec3(0.1f, -0.7f, -0.7f));
    tiltScheme->calibrate();
    EXPECT_FLOAT_EQ(tiltScheme->calibrationX, -0.1f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationY, 0.7f);
    EXPECT_FLOAT_EQ(world.store().getFloat("CalibrationX", 0), -0.1f);
    EXPECT_FLOAT_EQ(world.store().getFloat("CalibrationY", 0), 0.7f);
    // The player sees that it happened.
    ASSERT_TRUE(game::RunState::of(world.engine()).main<game::Toast>());
    EXPECT_TRUE(game::RunState::of(world.engine()).main<game::Toast>()->panel->gameObject().activeInHierarchy());
    EXPECT_NE(game::RunState::of(world.engine()).main<game::Toast>()->label->text.find("calibrated"), std::string::npos);
    const glm::vec2 steer = tiltScheme->steering(world.input().acceleration());
    EXPECT_NEAR(steer.x, 0.0f, 1e-6f);
    EXPECT_NEAR(steer.y, 0.0f, 1e-6f);
    // Clearing goes back to the default offsets, where y is 0.5 and not 0: the neutral attitude is
    // again a device held tilted.
    tiltScheme->clearCalibration();
    EXPECT_FLOAT_EQ(tiltScheme->calibrationX, 0.0f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationY, 0.5f);
}

TEST_F(Controls, TiltSteeringIsClampedBeforeTheStepLength) {
    game::Player& ball = spawnBall();
    tiltScheme->enable();
    struct Case {
        glm::vec3 reading;
        glm::vec2 steer;
    };
    // Neutral is a y reading of -0.5; a third of a g away already steers fully.
    const Case cases[] = {{{0.0f, -0.5f, -0.8f}, {0.0f, 0.0f}},
                          {{0.1f, -0.4f, -0.8f}, {0.3f, 0.3f}},
                          {{2.0f, 3.0f, 0.0f}, {1.0f, 1.0f}},
                          {{-0.9f, -2.0f, 0.0f}, {-1.0f, -1.0f}}};
    for (const Case& c : cases) {
        // Each axis is (reading + offset) x acceleration, limited to -1..1. With offsets 0 and 0.5
        // and acceleration 3, the second case gives 0.1 x 3 = 0.3 and (-0.4 + 0.5) x 3 = 0.3. In
        // the last, -0.9 x 3 = -2.7 and (-2 + 0.5) x 3 = -4.5, and both end at -1.
        const glm::vec2 steer = tiltScheme->steering(c.reading);
        EXPECT_NEAR(steer.x, c.steer.x, 1e-5f);
        EXPECT_NEAR(steer.y, c.steer.y, 1e-5f);
    }
    // Through the physics step: full tilt forward and left pushes the ball by power x step.
    world.input().injectAcceleration(glm::vec3(-5.0f, 5.0f, 0.0f));
    // Starting from rest makes the speed after one step equal to that step's push. The reading
    // gives -15 and 16.5 before the limit. If the step length were multiplied in first, such
    // values could shrink below the limit and push the ball harder than a full tilt should.
    ball.rb->setVelocity(glm::vec3(0.0f));
    world.physicsSteps(1);
    const float step = world.engine().time().fixedDeltaTime();
    // The steering's x drives the ball along world x and its y along world z, which is forward.
    EXPECT_NEAR(ball.rb->velocity().x, -ball.power * step, 1e-3f);
    EXPECT_NEAR(ball.rb->velocity().z, ball.power * step, 1e-3f);
}

TEST_F(Controls, SetCalibrationOnAnotherAxisChangesAndStoresNothing) {
    // Only the lower-case axis letters count, so 'X' is refused just like 'z'. As enable() has not
    // run, both offsets are still at their initial 0 here, not at the default of 0.5 for y.
    tiltScheme->setCalibration('z', 4.0f);
    tiltScheme->setCalibration('X', 4.0f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationX, 0.0f);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationY, 0.0f);
    EXPECT_FALSE(world.store().hasKey("CalibrationX"));
    EXPECT_FALSE(world.store().hasKey("CalibrationY"));
}

TEST_F(Controls, FixedStickGrabsInsideItsCircleAndReadsAtMostOne) {
    spawnBall();
    stickScheme->enable();
    world.frames(1);
    const glm::vec2 centre = baseCentre();
    const float unit = baseScale();  // screen pixels per base unit
    ASSERT_GT(unit, 0.0f);

    // 350 units out: outside the 300 of the stick's travel.
    int finger = -1;
    // Touches are injected inside frame(), after the input's own frame has begun, so the widget
    // sees them in the same frame. Offsets are given in base units and multiplied by `unit` to
    // become pixels. The returned id is what later moves and lifts must name.
    world.frame([&](engine::Input& input) { finger = input.injectTouchDown(centre + glm::vec2(350.0f, 0.0f) * unit); });
    EXPECT_EQ(widget->fingerID, -1);
    world.frame([&](engine::Input& input) { input.injectTouchUp(finger); });
    world.frames(1);

    world.frame([&](engine::Input& input) { finger = input.injectTouchDown(centre + glm::vec2(0.0f, 200.0f) * unit); });
    EXPECT_EQ(widget->fingerID, finger);
    EXPECT_NEAR(widget->xValue, 0.0f, 1e-4f);
    EXPECT_NEAR(widget->yValue, 200.0f / 300.0f, 1e-3f);

    // Twice the travel of 300: the value stops at 1 and the knob at the rim, while the finger may
    // go further. The y from the earlier press is gone because the deflection follows the finger's
    // present place, not the sum of its moves.
    world.frame([&](engine::Input& input) { input.injectTouchMove(finger, centre + glm::vec2(600.0f, 0.0f) * unit); });
    EXPECT_NEAR(widget->xValue, 1.0f, 1e-3f);
    EXPECT_NEAR(widget->yValue, 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(stick().localPosition())), widget->radius, 1e-2f);

    // Released: back to the centre.
    world.frame([&](engine::Input& input) { input.injectTouchUp(finger); });
    world.frames(1);
    EXPECT_EQ(widget->fingerID, -1);
    EXPECT_FLOAT_EQ(widget->xValue, 0.0f);
    EXPECT_FLOAT_EQ(widget->yValue, 0.0f);
}

TEST_F(Controls, TheDeflectionDoesNotDependOnTheSizeOption) {
    spawnBall();
    stickScheme->enable();
    stickScheme->changeJoystickScale(2.0f);
    world.frames(1);
    // Centre and scale are read after the size change. At scale 2 a base unit covers twice the
    // pixels, so 150 units to the left is a longer way for the finger but still half of the 300
    // travel, hence -0.5.
    const glm::vec2 centre = baseCentre();
    const float unit = baseScale();
    int finger = -1;
    world.frame([&](engine::Input& input) { finger = input.injectTouchDown(centre); });
    world.frame([&](engine::Input& input) { input.injectTouchMove(finger, centre + glm::vec2(-150.0f, 0.0f) * unit); });
    EXPECT_NEAR(widget->xValue, -0.5f, 1e-3f);
}

TEST_F(Controls, DynamicStickShowsItsBaseUnderTheFingerOnlyWhileHeld) {
    spawnBall();
    stickScheme->enable();
    stickScheme->changeIsDynamic(true);
    EXPECT_TRUE(widget->isDynamic);
    EXPECT_FALSE(base().gameObject().activeSelf());
    world.frames(1);
    const glm::vec2 press(300.0f, 250.0f);  // on the widget, well away from the fixed base's place
    int finger = -1;
    world.frame([&](engine::Input& input) { finger = input.injectTouchDown(press); });
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_EQ(widget->fingerID, finger);
    // The base is centred on the press itself, so a finger that has not moved yet means no
    // deflection.
    EXPECT_NEAR(glm::distance(glm::vec2(base().position()), press), 0.0f, 1e-3f);
    world.frame([&](engine::Input& input) { input.injectTouchUp(finger); });
    world.frames(1);
    EXPECT_EQ(widget->fingerID, -1);
    EXPECT_FALSE(base().gameObject().activeSelf());
}

TEST_F(Controls, ScaleMirrorsToTheRightHandCorner) {
    // These two fields are only read when the base is placed, so they are set before the scale
    // change that places it.
    stickScheme->rightHanded = true;
    stickScheme->joystickPadding = 50.0f;
    stickScheme->changeJoystickScale(2.0f);
    EXPECT_EQ(base().localScale(), glm::vec3(2.0f));
    // The distance from the corner fits travel x scale + padding: 300 x 2 + 50 = 650. The
    // right-handed corner turns the sign of x only. With scale 1 the same sum gives the 350 of the
    // default placement.
    EXPECT_EQ(base().localPosition(), glm::vec3(-650.0f, 650.0f, 0.0f));
    EXPECT_FLOAT_EQ(world.store().getFloat("JoystickScale", -1), 2.0f);
}

TEST_F(Controls, OpacityClampsOnlyTheStick) {
    stickScheme->changeOpaque(1.5f);
    EXPECT_FLOAT_EQ(alphaOf(base()), 1.5f);
    // The knob is drawn stronger than the base, so its value would pass 1 and is cut there. The
    // base and the store keep 1.5 as given.
    EXPECT_FLOAT_EQ(alphaOf(stick()), 1.0f);
    EXPECT_FLOAT_EQ(world.store().getFloat("JoystickAlpha", -1), 1.5f);
}

TEST_F(Controls, AnInactiveSchemeOnlyKeepsTheValue) {
    // Only the scheme's object is switched off; the widget stays active. The widget's unchanged
    // look below therefore comes from the scheme holding back, not from a hidden widget.
    stickScheme->gameObject().setActive(false);
    stickScheme->changeOpaque(0.7f);
    stickScheme->changeJoystickScale(3.0f);
    stickScheme->changeIsDynamic(true);
    EXPECT_FLOAT_EQ(stickScheme->opaque, 0.7f);
    EXPECT_FLOAT_EQ(stickScheme->joystickScale, 3.0f);
    EXPECT_TRUE(stickScheme->isDynamic);
    EXPECT_FLOAT_EQ(alphaOf(base()), 0.25f);
    EXPECT_EQ(base().localScale(), glm::vec3(1.0f));
    EXPECT_FALSE(widget->isDynamic);
    EXPECT_FALSE(world.store().hasKey("JoystickAlpha"));
    EXPECT_FALSE(world.store().hasKey("JoystickScale"));
    EXPECT_FALSE(world.store().hasKey("JoystickDynamic"));
}

TEST_F(Controls, ASchemeWithoutABallNeverSteersNorJumps) {
    tiltScheme->enable();
    stickScheme->enable();
    EXPECT_TRUE(tiltScheme->disabled);
    EXPECT_TRUE(stickScheme->disabled);
    tiltScheme->jump();
    stickScheme->jump();
    // This tilt would steer fully if there were a ball, so the steps really run the path with
    // nothing to push.
    world.input().injectAcceleration(glm::vec3(1.0f, 1.0f, 0.0f));
    world.physicsSteps(3);  // nothing to steer, nothing breaks
    // A scheme left without a widget still stores its options.
    stickScheme->joystick.reset();
    stickScheme->changeOpaque(0.6f);
    EXPECT_FLOAT_EQ(world.store().getFloat("JoystickAlpha", -1), 0.6f);
}

TEST_F(Controls, TheTutorialFollowsThePlacementOnlyAtTheFirstFrame) {
    world.store().setInt("JoystickDynamic", 1);
    stickScheme->enable();
    world.frames(1);
    ASSERT_TRUE(widget->tutorial);
    EXPECT_TRUE(widget->tutorial->activeSelf());
    // The tutorial was switched on at the first frame because the placement was dynamic then. The
    // later change moves the base back into view but does not decide about the tutorial again.
    stickScheme->changeIsDynamic(false);
    world.frames(1);
    EXPECT_TRUE(widget->tutorial->activeSelf());
    EXPECT_TRUE(base().gameObject().activeSelf());
}

// Every way a finger can go while the widget does not hear it lift: the stick lets go, and a new
// press elsewhere that gets the same finger id (ids are reused) does not move it.
TEST_F(Controls, TheStickLetsGoWhenHiddenDisabledOrTheFocusIsLost) {
    struct Case {
        const char* name;
        // `away` runs among a frame's input events while the finger is down; `back` undoes it a
        // frame later, so the widget also lives through a frame in that state.
        std::function<void(Joystick&, engine::Input&, int finger)> away;
        std::function<void(Joystick&)> back;
    };
    const std::vector<Case> cases{
        {"hidden, lifted while hidden",
         [](Joystick& w, engine::Input& input, int finger) {
             // The order matters: the widget is already off when the lift arrives, so it cannot
             // learn of it from the touch.
             w.gameObject().setActive(false);
             input.injectTouchUp(finger);
         },
         [](Joystick& w) { w.gameObject().setActive(true); }},
        {"widget disabled",
         [](Joystick& w, engine::Input& input, int finger) {
             w.setEnabled(false);
             input.injectTouchUp(finger);
         },
         [](Joystick& w) { w.setEnabled(true); }},
        {"focus lost",
         [](Joystick&, engine::Input& input, int) {
             // No lift is injected here. Losing the focus has to end the touch by itself, and the
             // id must be free again for the next press.
             input.handleEvent(engine::sdl_events::window(SDL_WINDOWEVENT_FOCUS_LOST));
         },
         [](Joystick&) {}},
    };
    spawnBall();
    stickScheme->enable();
    world.frames(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec2 centre = baseCentre();
        const float unit = baseScale();
        int finger = -1;
        world.frame([&](engine::Input& input) { finger = input.injectTouchDown(centre); });
        world.frame([&](engine::Input& input) { input.injectTouchMove(finger, centre + glm::vec2(250.0f, 0.0f) * unit); });
        ASSERT_EQ(widget->fingerID, finger);
        // 250 of 300 is about 0.83. Without a real deflection first, the zero expected later would
        // prove nothing.
        ASSERT_GT(widget->xValue, 0.5f);
        world.frame([&](engine::Input& input) { c.away(*widget, input, finger); });
        world.frames(1);
        c.back(*widget);
        world.frames(1);
        EXPECT_EQ(widget->fingerID, -1);
        EXPECT_FLOAT_EQ(widget->xValue, 0.0f);
        // The next press (a tap on Retry, far from the stick) takes the same finger id.
        int next = -1;
        // A widget still holding the old id would take this distant press for its own finger and
        // swing to the rim.
        world.frame([&](engine::Input& input) { next = input.injectTouchDown({1100.0f, 600.0f}); });
        EXPECT_EQ(next, finger);
        EXPECT_FLOAT_EQ(widget->xValue, 0.0f);
        EXPECT_FLOAT_EQ(widget->yValue, 0.0f);
        world.frame([&](engine::Input& input) { input.injectTouchUp(next); });
        world.frames(1);
        // Given back in every round, so a case that lost the focus does not pass that state on to
        // the next.
        world.input().handleEvent(engine::sdl_events::window(SDL_WINDOWEVENT_FOCUS_GAINED));
    }
}

TEST_F(Controls, KeysAndAGamepadStickDeflectTheKnobAndSteer) {
    using engine::sdl_events::key;
    game::Player& ball = spawnBall();
    stickScheme->enable();
    world.frame([](engine::Input& input) { input.handleEvent(key(SDL_KEYDOWN, SDLK_RIGHT)); });
    EXPECT_FLOAT_EQ(widget->xValue, 1.0f);
    EXPECT_FLOAT_EQ(widget->yValue, 0.0f);
    EXPECT_NEAR(stick().localPosition().x, widget->radius, 1e-3f);  // the knob shows it
    // No frame runs here: the steps steer by the value the widget kept from the last one.
    world.physicsSteps(5);
    EXPECT_GT(ball.rb->velocity().x, 0.0f);

    // Diagonals stay within the stick's circle.
    world.frame([](engine::Input& input) { input.handleEvent(key(SDL_KEYDOWN, SDLK_w)); });
    // Right and up together make (1, 1), about 1.41 long, which is shortened to about (0.71,
    // 0.71). Otherwise diagonals would push harder than straight lines.
    EXPECT_NEAR(glm::length(glm::vec2(widget->xValue, widget->yValue)), 1.0f, 1e-4f);

    // A pushed gamepad stick wins over the keys.
    world.frame([](engine::Input& input) {
        // Right and W are still held. If the sources were added up, right and left would cancel to
        // 0 instead of giving -1.
        input.handleEvent(engine::sdl_events::padAxis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f));
    });
    EXPECT_NEAR(widget->xValue, -1.0f, 1e-3f);
    world.frame([](engine::Input& input) {
        input.handleEvent(engine::sdl_events::padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f));
        input.handleEvent(key(SDL_KEYUP, SDLK_RIGHT));
        input.handleEvent(key(SDL_KEYUP, SDLK_w));
    });
    EXPECT_FLOAT_EQ(widget->xValue, 0.0f);
    EXPECT_FLOAT_EQ(widget->yValue, 0.0f);

    // In dynamic placement the base shows only while the keys steer.
    stickScheme->changeIsDynamic(true);
    world.frame([](engine::Input& input) { input.handleEvent(key(SDL_KEYDOWN, SDLK_a)); });
    EXPECT_TRUE(base().gameObject().activeSelf());
    EXPECT_FLOAT_EQ(widget->xValue, -1.0f);
    world.frame([](engine::Input& input) { input.handleEvent(key(SDL_KEYUP, SDLK_a)); });
    EXPECT_FALSE(base().gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(Controls, UnusableStoredOptionsFallBackAndTheBallStaysFinite) {
    const float inf = std::numeric_limits<float>::infinity();
    world.store().setFloat("CalibrationY", -inf);
    world.store().setString("CalibrationX", "0.25");  // a number written as text is still that number
    // This is a finite number, so a check for infinity alone would let it through; the loaded
    // value needs a range as well.
    world.store().setFloat("Acceleration", std::numeric_limits<float>::max());
    world.store().setFloat("JoystickAlpha", -3.0f);
    world.store().setString("JoystickScale", "big");
    game::Player& ball = spawnBall();
    tiltScheme->enable();
    stickScheme->enable();
    EXPECT_FLOAT_EQ(tiltScheme->calibrationY, PlayerControllerAcceleration::kDefaultOffsetY);
    EXPECT_FLOAT_EQ(tiltScheme->calibrationX, 0.25f);
    EXPECT_FLOAT_EQ(tiltScheme->acceleration, PlayerControllerAcceleration::kDefaultAcceleration);
    EXPECT_FLOAT_EQ(stickScheme->opaque, 0.25f);
    EXPECT_FLOAT_EQ(stickScheme->joystickScale, 1.0f);
    // A broken reading steers nowhere, and a non-finite push never reaches the ball.
    world.input().injectAcceleration(glm::vec3(std::nanf(""), inf, 0.0f));
    world.physicsSteps(5);
    // These calls go past the schemes straight to the ball, so the ball itself has to turn the
    // values away. The steps after them give anything that slipped in time to reach the velocity
    // and the position.
    ball.roll(inf, -inf);
    ball.roll(std::nanf(""), 0.0f);
    world.physicsSteps(5);
    EXPECT_TRUE(std::isfinite(ball.rb->velocity().x) && std::isfinite(ball.rb->velocity().z));
    EXPECT_TRUE(std::isfinite(ball.transform().position().x) && std::isfinite(ball.transform().position().z));
}

}  // namespace
