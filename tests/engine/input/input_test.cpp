/*
 * Feeds hand-made SDL events into Input and checks what a game reads back: touches, tilt, actions
 * and focus. Most tests follow one rhythm: beginFrame ages the state left by the last frame,
 * handleEvent applies new events, and the queries then answer for the current frame. The mouse and
 * real fingers share one touch list, while keys and the left stick share one emulated tilt
 * reading. The last tests cover the free functions that turn sensor samples and browser-style
 * angles into screen tilt.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/sdl_events.h"

namespace engine {
namespace {

using namespace sdl_events;

TEST(Input, MouseIsOneFingerWithPhasesAcrossFrames) {
    Input input;
    input.beginFrame();
    input.handleEvent(mouseMotion(10, 10));  // hovering is no touch
    EXPECT_EQ(input.touchCount(), 0);
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 700));
    ASSERT_EQ(input.touchCount(), 1);
    const int id = input.touches()[0].fingerId;
    EXPECT_GE(id, 0);  // a finger, as a touch would be, so touch-only controls work with a mouse
    EXPECT_TRUE(input.touches()[0].fromMouse);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    // SDL counts y downwards; with the default height of 720, 700 from the top is 20 from the
    // bottom.
    EXPECT_EQ(input.touches()[0].position, glm::vec2(100, 20));  // y up from the lower edge

    input.beginFrame();
    // A new frame without motion turns Began into Stationary; the id stays valid for as long as
    // the finger is down.
    EXPECT_EQ(input.touch(id)->phase, TouchPhase::Stationary);
    input.handleEvent(mouseMotion(130, 650));
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 130, 650, SDL_BUTTON_RIGHT));  // not a finger
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touch(id)->phase, TouchPhase::Moved);
    // The new y is 720 - 650 = 70, so the finger moved by (130 - 100, 70 - 20).
    EXPECT_EQ(input.touch(id)->deltaPosition, glm::vec2(30, 50));

    input.beginFrame();
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 140, 650));
    EXPECT_EQ(input.touch(id)->phase, TouchPhase::Ended);
    // The release carries a position of its own, and the ended touch takes it. It stays listed for
    // the rest of this frame and goes at the next beginFrame.
    EXPECT_EQ(input.touch(id)->position, glm::vec2(140, 70));

    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

// Both events arrive before the game looks once. The release is held over to the next frame, so
// code that polls per frame sees Began, then Ended, and a quick tap is not lost.
TEST(Input, PressAndReleaseInOneFrameShowsBeganThenEnded) {
    Input input;
    input.beginFrame();
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5));
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 5, 5));
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Began);
    input.beginFrame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Ended);
    input.beginFrame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST(Input, TouchFingersGetTheLowestFreeIdAndMouseCopiesOfTouchesAreIgnored) {
    Input input;
    // SDL gives finger positions as fractions of the window, so the size decides the result: 0.75
    // of 1000 is 750, and the top edge, 0.0, becomes y = 500.
    input.setScreenSize({1000, 500});
    input.beginFrame();
    input.handleEvent(finger(SDL_FINGERDOWN, 901, 0.25f, 0.5f));
    input.handleEvent(finger(SDL_FINGERDOWN, 902, 0.75f, 0.0f));
    // SDL marks mouse events it makes from touches with this id. Counting them would list the same
    // finger twice.
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 250, 250, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.touches()[0].fingerId, 0);
    EXPECT_EQ(input.touches()[1].fingerId, 1);
    EXPECT_EQ(input.touches()[1].position, glm::vec2(750, 500));

    input.beginFrame();
    input.handleEvent(finger(SDL_FINGERUP, 901, 0.25f, 0.5f));
    // Finger 901 has ended, and this frame drops it, which frees id 0 for the next finger.
    input.beginFrame();
    input.handleEvent(finger(SDL_FINGERDOWN, 903, 0.5f, 0.5f));
    ASSERT_EQ(input.touchCount(), 2);
    // The list keeps the order of arrival while ids are reused, so an index is not an id: 902
    // moves to the front but stays 1, and 903 comes second with 0.
    EXPECT_EQ(input.touches()[0].fingerId, 1);
    EXPECT_EQ(input.touches()[1].fingerId, 0);
    EXPECT_EQ(input.touches()[1].phase, TouchPhase::Began);
}

TEST(Input, StickDeadZoneCutsAndRescales) {
    struct Case {
        glm::vec2 stick, expected;
    };
    // The zone reaches to 0.2, edge included, and the rest is stretched to start from zero: (0.6 -
    // 0.2) / (1 - 0.2) = 0.5. A corner push of (1, 1) is longer than 1 and is cut back to unit
    // length, 0.70711 on each axis.
    const Case cases[] = {{{0.15f, 0.0f}, {0.0f, 0.0f}},
                          {{0.0f, -0.2f}, {0.0f, 0.0f}},
                          {{0.6f, 0.0f}, {0.5f, 0.0f}},
                          {{0.0f, 1.0f}, {0.0f, 1.0f}},
                          {{1.0f, 1.0f}, {0.70711f, 0.70711f}}};
    for (const Case& c : cases) {
        const glm::vec2 result = applyDeadZone(c.stick);
        EXPECT_NEAR(result.x, c.expected.x, 1e-4f) << c.stick.x << "," << c.stick.y;
        EXPECT_NEAR(result.y, c.expected.y, 1e-4f) << c.stick.x << "," << c.stick.y;
    }
}

TEST(Input, KeysTiltTheReadingAndADeflectedStickWinsOverThem) {
    Input input;
    input.beginFrame();
    EXPECT_EQ(input.acceleration(), kRestingTilt);
    input.handleEvent(key(SDL_KEYDOWN, SDLK_w));
    input.handleEvent(key(SDL_KEYDOWN, SDLK_LEFT));
    // Two keys make a diagonal of length 1, so each axis gets 0.70711 of the range and not the
    // whole of it.
    EXPECT_NEAR(input.acceleration().y, kRestingTilt.y + kEmulatedTiltRange * 0.70711f, 1e-4f);
    EXPECT_LT(input.acceleration().x, 0.0f);

    // A stick resting inside its dead zone leaves the keys in charge...
    input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.1f));
    EXPECT_LT(input.acceleration().x, 0.0f);
    // ...a deflected one steers alone, keys or not.
    input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f));
    input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, 0.0f));
    EXPECT_NEAR(input.acceleration().x, kEmulatedTiltRange, 1e-4f);
    // W is still held, yet y is back at rest: the stick replaces the keys on both axes and is not
    // added to them.
    EXPECT_NEAR(input.acceleration().y, kRestingTilt.y, 1e-4f);

    // SDL's stick y runs down; pushing it up tilts away from the player.
    input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0.0f));
    input.handleEvent(padAxis(SDL_CONTROLLER_AXIS_LEFTY, -1.0f));
    EXPECT_NEAR(input.acceleration().y, kRestingTilt.y + kEmulatedTiltRange, 1e-4f);

    // An injected reading is returned as given, even with both keys held and the stick pushed.
    input.injectAcceleration(glm::vec3(0.1f, -0.7f, -0.7f));
    EXPECT_EQ(input.acceleration(), glm::vec3(0.1f, -0.7f, -0.7f));
}

TEST(Input, JumpAndPauseComeFromTheirKeysAndButtons) {
    struct Case {
        SDL_Event down, up;
        InputAction action;
    };
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_SPACE), key(SDL_KEYUP, SDLK_SPACE), InputAction::Jump},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), InputAction::Jump},
        {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE), InputAction::Pause},
        {key(SDL_KEYDOWN, SDLK_AC_BACK), key(SDL_KEYUP, SDLK_AC_BACK), InputAction::Pause},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START),
         padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START), InputAction::Pause},
    };
    // Each case starts from a fresh Input, so no key or button stays down from the one before.
    for (const Case& c : cases) {
        const InputAction other = c.action == InputAction::Jump ? InputAction::Pause : InputAction::Jump;
        Input input;
        input.beginFrame();
        input.handleEvent(c.down);
        EXPECT_TRUE(input.actionPressed(c.action));
        EXPECT_TRUE(input.actionHeld(c.action));
        EXPECT_FALSE(input.actionPressed(other));
        // The new frame clears the pressed edge but keeps the held state.
        input.beginFrame();
        // The repeat is for space in every case, even where a button opened the action. After
        // button A comes up, Jump must not be held, so a repeat on its own starts no hold either.
        input.handleEvent(key(SDL_KEYDOWN, SDLK_SPACE, true));  // key repeat: no new press
        EXPECT_FALSE(input.actionPressed(c.action));
        EXPECT_TRUE(input.actionHeld(c.action));
        input.handleEvent(c.up);
        EXPECT_FALSE(input.actionHeld(c.action));
    }
}

TEST(Input, MenuActionsComeFromKeysAndTheGamepad) {
    struct Case {
        SDL_Event down;
        InputAction action;
    };
    const Case cases[] = {
        {key(SDL_KEYDOWN, SDLK_ESCAPE), InputAction::Back},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), InputAction::Back},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), InputAction::Back},
        {key(SDL_KEYDOWN, SDLK_RETURN), InputAction::Submit},
        {key(SDL_KEYDOWN, SDLK_SPACE), InputAction::Submit},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), InputAction::Submit},
        {key(SDL_KEYDOWN, SDLK_UP), InputAction::NavigateUp},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN), InputAction::NavigateDown},
        {key(SDL_KEYDOWN, SDLK_LEFT), InputAction::NavigateLeft},
        {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT), InputAction::NavigateRight},
    };
    // Leaves out Jump and Pause on purpose: space and button A also mean Jump, and Escape also
    // means Pause, so those would be pressed alongside the menu action.
    const InputAction all[] = {InputAction::Back, InputAction::Submit, InputAction::NavigateUp, InputAction::NavigateDown,
                               InputAction::NavigateLeft, InputAction::NavigateRight};
    for (const Case& c : cases) {
        Input input;
        input.beginFrame();
        input.handleEvent(c.down);
        // Demands exactly one of the six, so a key wired to a second menu action fails too.
        for (InputAction a : all) EXPECT_EQ(input.actionPressed(a), a == c.action) << static_cast<int>(c.action);
    }
    // Start pauses a run but is no way back in the menus.
    Input input;
    input.beginFrame();
    input.handleEvent(padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    EXPECT_FALSE(input.actionPressed(InputAction::Back));
}

TEST(Input, FocusLossIsReportedAndLetsGoOfEverything) {
    Input input;
    input.beginFrame();
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 50, 50));
    input.handleEvent(key(SDL_KEYDOWN, SDLK_d));
    input.beginFrame();
    input.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));
    input.handleEvent(window(SDL_WINDOWEVENT_FOCUS_LOST));  // told twice, reported once
    ASSERT_EQ(input.appEvents(), std::vector<AppEvent>{AppEvent::FocusLost});
    EXPECT_FALSE(input.hasFocus());
    ASSERT_EQ(input.touchCount(), 1);
    // Canceled and not Ended, so a game can tell an interrupted touch from a finger that was
    // lifted.
    EXPECT_EQ(input.touches()[0].phase, TouchPhase::Canceled);
    // D never got its release event; losing focus alone has to let go of it, or the tilt would
    // stick.
    EXPECT_EQ(input.keyStick(), glm::vec2(0.0f));

    input.beginFrame();
    EXPECT_TRUE(input.appEvents().empty());
    EXPECT_EQ(input.touchCount(), 0);
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 50, 50));  // the lost release: ignored
    EXPECT_EQ(input.touchCount(), 0);

    SDL_Event background{};
    background.type = SDL_APP_DIDENTERBACKGROUND;
    input.handleEvent(background);
    input.handleEvent(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    // Events are listed in order of arrival, and beginFrame had emptied the list of the earlier
    // loss.
    EXPECT_EQ(input.appEvents(), (std::vector<AppEvent>{AppEvent::EnteredBackground, AppEvent::FocusGained}));
    // Focus and background are tracked separately: gaining focus does not end the background
    // state.
    EXPECT_TRUE(input.inBackground());
    EXPECT_TRUE(input.hasFocus());
}

TEST(Input, WindowResizeMovesTheFlipOfY) {
    Input input;
    // The resize counts although it comes before the first beginFrame: 360 - 60 = 300, where the
    // default height would give 660.
    input.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 360));
    input.beginFrame();
    input.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 60));
    EXPECT_EQ(input.touches()[0].position, glm::vec2(10, 300));
}

// A sensor at rest reports the push that holds the device up, so gravity is the opposite
// direction. The result is also scaled to units of g: 9.80665 along z becomes -1.
TEST(Tilt, SensorSampleTurnsIntoScreenAxes) {
    const glm::vec3 flat{0.0f, 0.0f, 9.80665f};         // lying face up
    const glm::vec3 rightEdgeUp{9.80665f, 0.0f, 0.0f};  // standing on its left edge
    EXPECT_NEAR(tiltFromSensor(flat, ScreenOrientation::Landscape).z, -1.0f, 1e-5f);
    // Held upright in landscape (right side up), gravity runs down the screen.
    EXPECT_NEAR(tiltFromSensor(rightEdgeUp, ScreenOrientation::Landscape).y, -1.0f, 1e-5f);
    EXPECT_NEAR(tiltFromSensor(rightEdgeUp, ScreenOrientation::LandscapeFlipped).y, 1.0f, 1e-5f);
    // The same sample lands on a different screen axis for each orientation, because the screen's
    // axes turn while the device's stay put.
    EXPECT_NEAR(tiltFromSensor(rightEdgeUp, ScreenOrientation::Portrait).x, -1.0f, 1e-5f);
}

// The two angles, in degrees, are enough because turning the device about the vertical does not
// change how gravity meets it. With the top raised by 30, y gets g * sin 30 = 0.5 g and z gets g *
// cos 30 = 0.866 g.
TEST(Tilt, DeviceOrientationAnglesGiveTheSensorSampleOfThatAttitude) {
    const float g = 9.80665f;
    struct Case {
        const char* attitude;
        float beta, gamma;
        glm::vec3 sample;
    } cases[] = {
        {"lying face up", 0, 0, {0, 0, g}},
        {"standing upright in portrait", 90, 0, {0, g, 0}},
        {"standing on its left edge", 0, -90, {g, 0, 0}},
        {"lying face down", 180, 0, {0, 0, -g}},
        {"top raised 30 degrees", 30, 0, {0, g * 0.5f, g * 0.8660254f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 sample = sensorFromDeviceOrientation(c.beta, c.gamma);
        for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(sample[axis], c.sample[axis], 1e-4f) << c.attitude << " axis " << axis;
    }
}

// Angles wrap at full turns, so -90 and 270 name the same orientation and 450 counts as 90.
TEST(Tilt, ScreenAngleNamesTheOrientation) {
    EXPECT_EQ(screenOrientationFromAngle(0), ScreenOrientation::Portrait);
    EXPECT_EQ(screenOrientationFromAngle(90), ScreenOrientation::Landscape);
    EXPECT_EQ(screenOrientationFromAngle(-90), ScreenOrientation::LandscapeFlipped);
    EXPECT_EQ(screenOrientationFromAngle(270), ScreenOrientation::LandscapeFlipped);
    EXPECT_EQ(screenOrientationFromAngle(180), ScreenOrientation::PortraitFlipped);
    EXPECT_EQ(screenOrientationFromAngle(450), ScreenOrientation::Landscape);
}

}  // namespace
}  // namespace engine
