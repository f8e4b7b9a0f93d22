#pragma once
// ScriptedInput: the events of an --input file, fed to the program's input as if a player made
// them. The file is a JSON list of events, each with a time and one action:
//
//   [ { "at": 1.5, "tap": "SkinsButton" },          real seconds since start, or
//     { "frame": 90, "tap": "Buy" },                a frame number; tap an element by object name or label
//     { "at": 2, "tapPoint": [640, 360] },          a screen point in pixels, from the top left
//     { "at": 3, "key": "Escape" },                 key down, and up one frame later
//     { "at": 3, "keyDown": "Left" }, { "at": 4, "keyUp": "Left" },
//     { "at": 5, "tilt": [0.3, -0.2, -0.93] },      a fixed tilt reading (null gives the sensor back)
//     { "at": 9, "quit": true } ]                   end the program
//
// A tap whose element is not on screen and free to be tapped at that moment stops the program:
// ScriptError names it and lists the elements that could be tapped.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Engine;
class Input;
}  // namespace engine

namespace app {

// A bad --input file, or a scripted tap that cannot happen; the program ends with status 2.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ScriptedInput {
public:
    enum class Action { Tap, TapPoint, Key, KeyDown, KeyUp, Tilt, Quit };
    struct Event {
        std::optional<double> at;        // real seconds since start
        std::optional<long long> frame;  // or a frame number
        Action action = Action::Tap;
        std::string target;              // Tap: object name or label
        glm::vec2 point{0.0f};           // TapPoint: pixels from the top left
        int keyCode = 0;                 // Key, KeyDown, KeyUp: an Input key code
        std::optional<glm::vec3> tilt;   // Tilt: none gives the device back
    };

    // Reads and checks a script; ScriptError names the file and the event at fault.
    static ScriptedInput load(const std::string& file);
    static ScriptedInput parse(const std::string& text, const std::string& file);

    // Before frame `frame` (counted from 0) at `seconds` of real time: lets go of last frame's
    // taps and keys, then feeds every event that is due. Throws ScriptError for a tap that misses.
    void feed(engine::Engine& engine, engine::Input& input, long long frame, double seconds);
    // A "quit" event has come.
    bool quitRequested() const { return quit_; }
    const std::vector<Event>& events() const { return events_; }

private:
    void tap(engine::Engine& engine, engine::Input& input, const Event& event, std::size_t index);
    void touchAt(engine::Input& input, glm::vec2 pointYUp);

    std::string file_;
    std::vector<Event> events_;
    std::size_t next_ = 0;
    std::vector<int> fingersToLift_;
    std::vector<int> keysToLift_;
    bool quit_ = false;
};

}  // namespace app
