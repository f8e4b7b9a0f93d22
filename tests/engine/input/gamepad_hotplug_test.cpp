// Gamepads coming and going while the game runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/input/input.h"

namespace {

using engine::AppEvent;
using engine::Input;

// Axis and device events keep the pad id in different members of the SDL_Event union, so the type
// decides which one is filled. The axis value of 30000 out of 32767 is about 0.92, far enough out
// to survive the dead zone.
SDL_Event padEvent(Uint32 type, SDL_JoystickID pad) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_CONTROLLERAXISMOTION) {
        event.caxis.which = pad;
        event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        event.caxis.value = 30000;
    } else {
        event.cdevice.which = pad;
    }
    return event;
}

TEST(GamepadHotplug, AnUnpluggedPadIsLetGoAndReported) {
    Input input;
    input.beginFrame();
    // No added event comes first: the axis motion alone makes pad 3 known.
    input.handleEvent(padEvent(SDL_CONTROLLERAXISMOTION, 3));
    ASSERT_GT(input.gamepadStick().x, 0.5f);

    input.beginFrame();
    input.handleEvent(padEvent(SDL_CONTROLLERDEVICEREMOVED, 9));  // a pad we never knew: nothing
    EXPECT_TRUE(input.appEvents().empty());
    input.handleEvent(padEvent(SDL_CONTROLLERDEVICEREMOVED, 3));
    EXPECT_EQ(input.appEvents(), std::vector<AppEvent>{AppEvent::GamepadLost});
    EXPECT_EQ(input.gamepadStick(), glm::vec2(0.0f));

    // The report lasts one frame only.
    input.beginFrame();
    EXPECT_TRUE(input.appEvents().empty());
}

}  // namespace
