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

[[noreturn]] void fail(const std::string& file, std::size_t index, const std::string& what) {
    throw ScriptError("--input " + file + ": event " + std::to_string(index) + ": " + what);
}

// Times beyond this (about 30 million years of frames) are no times a script can reach, and a
// frame number must fit the counter it is compared with.
constexpr double kLatestTime = 1e15;

double finiteNumber(const Json& value, const std::string& file, std::size_t index, const char* key) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0 ||
        value.get<double>() > kLatestTime)
        fail(file, index, std::string("\"") + key + "\" must be a number from 0 to 1e15");
    return value.get<double>();
}

// A coordinate as the input takes it: a number that stays finite as a float.
bool isFloat(const Json& value) { return value.is_number() && std::isfinite(value.get<float>()); }

glm::vec3 vector3(const Json& value, const std::string& file, std::size_t index) {
    if (!value.is_array() || value.size() != 3 || !isFloat(value[0]) || !isFloat(value[1]) || !isFloat(value[2]))
        fail(file, index, "\"tilt\" must be [x, y, z] of finite numbers, or null");
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// The document, or a ScriptError naming the event at fault: a number too large for a double
// ("at": 1e999) fails while it is read, so the events read so far are counted on the way.
Json parseDocument(const std::string& text, const std::string& file) {
    std::size_t eventsStarted = 0;
    const Json::parser_callback_t countEvents = [&](int depth, Json::parse_event_t event, Json&) {
        if (depth == 1 && (event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start ||
                           event == Json::parse_event_t::value))
            ++eventsStarted;
        return true;
    };
    try {
        return Json::parse(text, countEvents);
    } catch (const Json::parse_error& error) {
        throw ScriptError("--input " + file + ": not JSON: " + error.what());
    } catch (const Json::exception& error) {
        if (eventsStarted == 0) throw ScriptError("--input " + file + ": " + error.what());
        fail(file, eventsStarted - 1, std::string("a number out of range: ") + error.what());
    }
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
    const Json json = parseDocument(text, file);
    if (!json.is_array()) throw ScriptError("--input " + file + ": expected a list of events");
    ScriptedInput script;
    script.file_ = file;
    static const char* const kActions[] = {"tap", "tapPoint", "key", "keyDown", "keyUp", "tilt", "quit"};
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& entry = json[i];
        if (!entry.is_object()) fail(file, i, "expected an object");
        Event event;
        if (entry.contains("at") == entry.contains("frame")) fail(file, i, "give exactly one of \"at\" and \"frame\"");
        if (entry.contains("at")) event.at = finiteNumber(entry["at"], file, i, "at");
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
                    if (!value.is_string() || value.get<std::string>().empty())
                        fail(file, i, "\"tap\" names an element by its object name or label");
                    event.target = value.get<std::string>();
                    break;
                case Action::TapPoint:
                    if (!value.is_array() || value.size() != 2 || !isFloat(value[0]) || !isFloat(value[1]))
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
        if (actions != 1) fail(file, i, "give exactly one action (tap, tapPoint, key, keyDown, keyUp, tilt, quit)");
        script.events_.push_back(std::move(event));
    }
    return script;
}

void ScriptedInput::feed(engine::Engine& engine, engine::Input& input, long long frame, double seconds) {
    // Last frame's taps and keys end now: a tap is a press of one frame.
    for (int finger : fingersToLift_) input.injectTouchUp(finger);
    fingersToLift_.clear();
    for (int key : keysToLift_) input.injectKey(key, false);
    keysToLift_.clear();
    while (next_ < events_.size()) {
        const Event& event = events_[next_];
        const bool due = event.frame ? *event.frame <= frame : *event.at <= seconds + 1e-9;
        if (!due) break;
        const std::size_t index = next_++;
        switch (event.action) {
            case Action::Tap: tap(engine, input, event, index); break;
            case Action::TapPoint: {
                const float height = static_cast<float>(input.screenSize().y);
                touchAt(input, {event.point.x, height - event.point.y});
                break;
            }
            case Action::Key:
                input.injectKey(event.keyCode, true);
                keysToLift_.push_back(event.keyCode);
                break;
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
        const std::string label = labelOf(*element.object);
        if (!label.empty() && label != element.object->name()) visible += " \"" + label + "\"";
    }
    fail(file_, index,
         "nothing called \"" + event.target + "\" can be tapped in scene " + engine.scene().name() +
             "; tappable now: " + (visible.empty() ? "none" : visible));
}

}  // namespace app
