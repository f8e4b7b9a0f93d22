#pragma once
// PlatformEvents: what the platform tells the program between frames (the player's input, focus
// changes, a request to quit), handed to Input so that the rest of the program never sees the
// platform's own event types.
namespace engine {

class Input;
enum class AppEvent;

class PlatformEvents {
public:
    // Starts the platform's event, gamepad and sensor services and opens the devices on `input`.
    // Needs the window to be open (the events come from it).
    static void start(Input& input);
    // Hands every event that arrived since the last call to `input`. True when the player asked
    // to quit (closed the window, or the system asked the program to end).
    static bool pump(Input& input);
    // Queues a focus or background change that the platform reported outside its own events
    // (a browser page hidden or shown); the next pump() hands it over with the rest.
    static void post(AppEvent event);
};

}  // namespace engine
