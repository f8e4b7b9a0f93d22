/*
 * Reads the project's JSON settings into typed fields and looks up scenes, layers and raw sections
 * by name. load keeps the whole JSON in raw, refuses unknown keys, then checks and copies the
 * values it needs, throwing a ContentError with the JSON path at the first bad one. Only "scenes"
 * is required; other absent keys leave their fields as the struct was made.
 */
#include "engine/core/project_settings.h"

#include "engine/core/content_error.h"

#include <algorithm>
#include <initializer_list>

namespace engine {

namespace {

// A key that nothing reads is a typing mistake that would otherwise pass unnoticed.
void refuseUnknownKeys(const Json& object, std::initializer_list<std::string_view> known, const std::string& file,
                       const std::string& path) {
    // The key is appended to path for the error: "/physics" with key "foo" gives "/physics/foo",
    // and the empty top-level path gives "/foo".
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            throw ContentError(file, path + "/" + it.key(), "unknown key '" + it.key() + "'");
}

// Physics steps from a thousandth to a tenth of a second: a shorter one cannot keep up with
// real time, a longer one lets the ball pass through tiles.
constexpr double kMinFixedStep = 0.001;
constexpr double kMaxFixedStep = 0.1;

}  // namespace

ProjectSettings ProjectSettings::load(const Content& content, std::string_view file) {
    ProjectSettings settings;
    settings.raw = content.readJson(file);
    const std::string name(file);
    const Json& raw = settings.raw;
    if (!raw.is_object()) throw ContentError(name, "", "expected an object");
    refuseUnknownKeys(raw, {"scenes", "layers", "time", "physics"}, name, "");
    // "gravity" and "collisionMatrix" are only allowed here, not checked by load; they stay in
    // raw, where section("physics") reaches them.
    if (auto physics = raw.find("physics"); physics != raw.end() && physics->is_object())
        refuseUnknownKeys(*physics, {"fixedStep", "gravity", "collisionMatrix"}, name, "/physics");
    if (auto time = raw.find("time"); time != raw.end() && time->is_object())
        refuseUnknownKeys(*time, {"maximumDeltaTime"}, name, "/time");

    auto scenes = raw.find("scenes");
    if (scenes == raw.end() || !scenes->is_array() || scenes->empty())
        throw ContentError(name, "/scenes", "expected a non-empty array of scene names");
    for (std::size_t i = 0; i < scenes->size(); ++i) {
        const Json& scene = (*scenes)[i];
        if (!scene.is_string() || scene.get<std::string>().empty())
            throw ContentError(name, "/scenes/" + std::to_string(i), "expected a scene name");
        // The order in the file matters: a scene's position here is the number sceneIndex returns.
        settings.scenes.push_back(scene.get<std::string>());
    }

    if (auto layers = raw.find("layers"); layers != raw.end()) {
        if (!layers->is_object()) throw ContentError(name, "/layers", "expected an object of layer number to name");
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            const std::string path = "/layers/" + it.key();
            int index = -1;
            try {
                std::size_t used = 0;
                index = std::stoi(it.key(), &used);
                // stoi stops at the first character that is not a digit, so "3abc" would pass as
                // 3; here used is 1 and the key's length 4, so it is refused. Keys that are no
                // number or overflow make stoi throw, and all these cases end as -1 in the range
                // check below.
                if (used != it.key().size()) index = -1;
            } catch (const std::exception&) {
                index = -1;
            }
            if (index < 0 || index > 31) throw ContentError(name, path, "layer numbers are 0 to 31");
            if (!it.value().is_string()) throw ContentError(name, path, "expected a layer name");
            settings.layerNames[static_cast<std::size_t>(index)] = it.value().get<std::string>();
        }
    }

    // section gives an empty object when "physics" is absent, so find needs no check first.
    const Json& physics = settings.section("physics");
    if (auto step = physics.find("fixedStep"); step != physics.end()) {
        // The limits are compared as double, before narrowing to float. The float nearest 0.1 is
        // slightly above the double 0.1, so comparing it would refuse the allowed maximum.
        if (!step->is_number() || step->get<double>() < kMinFixedStep || step->get<double>() > kMaxFixedStep)
            throw ContentError(name, "/physics/fixedStep", "expected a step length in seconds (0.001 to 0.1)");
        settings.fixedStep = step->get<float>();
    }
    if (auto time = raw.find("time"); time != raw.end()) {
        if (!time->is_object()) throw ContentError(name, "/time", "expected an object");
        if (auto maxDelta = time->find("maximumDeltaTime"); maxDelta != time->end()) {
            if (!maxDelta->is_number() || maxDelta->get<double>() <= 0.0 || maxDelta->get<double>() > 1.0)
                throw ContentError(name, "/time/maximumDeltaTime", "expected a number of seconds (above 0, at most 1)");
            settings.maximumDeltaTime = maxDelta->get<float>();
        }
    }
    return settings;
}

// If a scene is listed twice, the first position is returned.
std::optional<int> ProjectSettings::sceneIndex(std::string_view name) const {
    for (std::size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

std::optional<int> ProjectSettings::layer(std::string_view name) const {
    // Layers without a name hold an empty text, so an empty name is never matched; it would
    // otherwise return the first unnamed layer.
    for (std::size_t i = 0; i < layerNames.size(); ++i)
        if (!name.empty() && layerNames[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

const Json& ProjectSettings::section(std::string_view name) const {
    // Static, so the reference returned for an absent section outlives the call. A found section
    // is a reference into raw and lasts only as long as these settings keep it.
    static const Json empty = Json::object();
    if (!raw.is_object()) return empty;
    auto it = raw.find(name);
    return it != raw.end() && it->is_object() ? *it : empty;
}

}  // namespace engine
