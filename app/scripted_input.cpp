/*
 * Plays a JSON list of timed events into the engine's input in place of a player's fingers, keys
 * and tilt. Parsing checks the form of each event first, so a malformed script ends in a
 * ScriptError before anything is injected. During the run, feed walks the list with a single
 * cursor and injects what has come due. A tap names an element that is looked up among those
 * tappable at that moment, so it can still fail in mid-run.
 */
#include "app/scripted_input.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/file_system.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"

namespace app {

namespace {

using Json = nlohmann::json;

// The index counts from 0, so "event 0" is the first entry of the list.
[[noreturn]] void fail(const std::string& file, std::size_t index, const std::string& what) {
    throw ScriptError("--input " + file + ": event " + std::to_string(index) + ": " + what);
}

double finiteNumber(const Json& value, const std::string& file, std::size_t index, const char* key) {
    // The type is tested first because get<double> throws a JSON exception on a non-number, which
    // would take the place of this message.
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0)
        fail(file, index, std::string("\"") + key + "\" must be a number of 0 or more");
    return value.get<double>();
}

glm::vec3 vector3(const Json& value, const std::string& file, std::size_t index) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() || !value[2].is_number())
        fail(file, index, "\"tilt\" must be [x, y, z] or null");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

int keyCode(const Json& value, const std::string& file, std::size_t index) {
    if (!value.is_string()) fail(file, index, "a key is named by a text such as \"Escape\"");
    const int code = engine::Input::keyCodeFromName(value.get<std::string>());
    if (code == 0) fail(file, index, "unknown key \"" + value.get<std::string>() + "\"");
    return code;
}

// What a player reads on an element: the first text on it or inside it.
std::string labelOf(const engine::GameObject& object) {
    const auto* text = object.getComponentInChildren<engine::UiText>();
    return text ? text->text : std::string();
}

}  // namespace

ScriptedInput ScriptedInput::load(const std::string& file) {
    const std::optional<std::string> text = engine::FileSystem::read(file);
    if (!text) throw ScriptError("--input " + file + ": cannot be read");
    return parse(*text, file);
}

ScriptedInput ScriptedInput::parse(const std::string& text, const std::string& file) {
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& error) {
        throw ScriptError("--input " + file + ": not JSON: " + error.what());
    }
    if (!json.is_array()) throw ScriptError("--input " + file + ": expected a list of events");
    ScriptedInput script;
    script.file_ = file;
    // A position in this table is cast straight to Action below, so the order must match the
    // enum's: "key", at position 2, has to be Action::Key.
    static const char* const kActions[] = {"tap", "tapPoint", "key", "keyDown", "keyUp", "tilt", "quit"};
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& entry = json[i];
        if (!entry.is_object()) fail(file, i, "expected an object");
        Event event;
        // Equal answers mean that both or neither were given. feed relies on this refusal when it
        // reads the time of an event without a frame unchecked.
        if (entry.contains("at") == entry.contains("frame")) fail(file, i, "give exactly one of \"at\" and \"frame\"");
        if (entry.contains("at")) event.at = finiteNumber(entry["at"], file, i, "at");
        // A fraction is cut off: 12.7 becomes frame 12.
        if (entry.contains("frame")) event.frame = static_cast<long long>(finiteNumber(entry["frame"], file, i, "frame"));
        int actions = 0;
        for (const auto& [key, value] : entry.items()) {
            if (key == "at" || key == "frame") continue;
            const auto* known = std::find(std::begin(kActions), std::end(kActions), key);
            if (known == std::end(kActions)) fail(file, i, "unknown key \"" + key + "\"");
            ++actions;
            event.action = static_cast<Action>(known - std::begin(kActions));
            switch (event.action) {
                case Action::Tap:
                    // An empty target would match any tappable element without text, since labelOf
                    // gives an empty label for it.
                    if (!value.is_string() || value.get<std::string>().empty())
                        fail(file, i, "\"tap\" names an element by its object name or label");
                    event.target = value.get<std::string>();
                    break;
                case Action::TapPoint:
                    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
                        fail(file, i, "\"tapPoint\" must be [x, y] in pixels from the top left");
                    event.point = {value[0].get<float>(), value[1].get<float>()};
                    break;
                case Action::Key:
                case Action::KeyDown:
                case Action::KeyUp: event.keyCode = keyCode(value, file, i); break;
                case Action::Tilt:
                    if (!value.is_null()) event.tilt = vector3(value, file, i);
                    break;
                case Action::Quit:
                    if (value != true) fail(file, i, "\"quit\" takes true");
                    break;
            }
        }
        // With two actions the later one has already overwritten event.action, so the count is
        // what catches it.
        if (actions != 1) fail(file, i, "give exactly one action (tap, tapPoint, key, keyDown, keyUp, tilt, quit)");
        script.events_.push_back(std::move(event));
    }
    return script;
}

// Meant to be called once per frame: what one call presses for a tap or "key" is released at the
// start of the next, before new events go in.
void ScriptedInput::feed(engine::Engine& engine, engine::Input& input, long long frame, double seconds) {
    // Last frame's taps and keys end now: a tap is a press of one frame.
    for (int finger : fingersToLift_) input.injectTouchUp(finger);
    fingersToLift_.clear();
    for (int key : keysToLift_) input.injectKey(key, false);
    keysToLift_.clear();
    while (next_ < events_.size()) {
        const Event& event = events_[next_];
        // The small tolerance absorbs rounding in summed frame times: ten steps of 0.1 add up to
        // just under 1.0, and an event at 1.0 would otherwise slip to the next frame.
        const bool due = event.frame ? *event.frame <= frame : *event.at <= seconds + 1e-9;
        // Events run strictly in list order. One for frame 5 listed after one for frame 10 waits
        // behind it and runs on frame 10.
        if (!due) break;
        const std::size_t index = next_++;
        switch (event.action) {
            case Action::Tap: tap(engine, input, event, index); break;
            case Action::TapPoint: {
                // Scripts measure y from the top, touches from the bottom: on a screen 720 high, y
                // 100 becomes 620.
                const float height = static_cast<float>(input.screenSize().y);
                touchAt(input, {event.point.x, height - event.point.y});
                break;
            }
            case Action::Key:
                input.injectKey(event.keyCode, true);
                keysToLift_.push_back(event.keyCode);
                break;
            // Not queued for release, so the key stays down until a keyUp event lifts it.
            case Action::KeyDown: input.injectKey(event.keyCode, true); break;
            case Action::KeyUp: input.injectKey(event.keyCode, false); break;
            case Action::Tilt: input.injectAcceleration(event.tilt); break;
            case Action::Quit: quit_ = true; break;
        }
    }
}

void ScriptedInput::touchAt(engine::Input& input, glm::vec2 pointYUp) {
    fingersToLift_.push_back(input.injectTouchDown(pointYUp));
}

// Presses the centre of the first element whose object name or label equals the target. Without a
// UI system the list stays empty, and the tap fails like one that matches nothing.
void ScriptedInput::tap(engine::Engine& engine, engine::Input& input, const Event& event, std::size_t index) {
    engine::UiSystem* ui = engine.scene().system<engine::UiSystem>();
    std::vector<engine::TappableElement> tappable;
    if (ui) tappable = ui->tappableElements();
    for (const engine::TappableElement& element : tappable)
        if (element.object->name() == event.target || labelOf(*element.object) == event.target) {
            touchAt(input, element.screenRect.center());
            return;
        }
    std::string visible;
    for (const engine::TappableElement& element : tappable) {
        visible += visible.empty() ? "" : ", ";
        visible += element.object->name();
        // The label is added only where it differs from the object name, as either one works as a
        // target.
        const std::string label = labelOf(*element.object);
        if (!label.empty() && label != element.object->name()) visible += " \"" + label + "\"";
    }
    fail(file_, index,
         "nothing called \"" + event.target + "\" can be tapped in scene " + engine.scene().name() +
             "; tappable now: " + (visible.empty() ? "none" : visible));
}

}  // namespace app
