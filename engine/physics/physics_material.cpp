/*
 * Reads a surface material from its JSON file and checks it strictly. The key names are checked
 * first, then each value is read over the defaults of a fresh material. Any mistake throws an
 * error that names the file and mostly the key too, so a half-read material is never returned.
 */
#include "engine/physics/physics_material.h"

#include "engine/core/assets.h"
#include "engine/core/content_error.h"

#include <cmath>

namespace engine {

namespace {

float readValue(const Json& json, const char* key, float fallback, float low, float high, const std::string& file) {
    auto it = json.find(key);
    // Only an absent key gives the fallback; a key set to null is present and fails the number
    // test below.
    if (it == json.end()) return fallback;
    // The type is tested first, so the value is read as a number only when it is one. Both limits
    // are themselves allowed.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<float>() < low || it->get<float>() > high)
        throw ContentError(file, std::string("/") + key,
                           "expected a number from " + std::to_string(low) + " to " + std::to_string(high));
    return it->get<float>();
}

MaterialCombine readCombine(const Json& json, const char* key, const std::string& file) {
    auto it = json.find(key);
    if (it == json.end()) return MaterialCombine::Average;
    MaterialCombine rule{};
    // The text is parsed only if it is a string, and an unknown word throws instead of falling
    // back to average.
    if (!it->is_string() || !parseMaterialCombine(it->get<std::string>().c_str(), rule))
        throw ContentError(file, std::string("/") + key, "expected average, minimum, multiply or maximum");
    return rule;
}

}  // namespace

std::shared_ptr<PhysicsMaterial> loadPhysicsMaterial(const std::string& name, AssetStore& store) {
    const std::string file = "physics/" + name + ".json";
    const Json json = store.content().readJson(file);
    if (!json.is_object()) throw ContentError(file, "", "expected an object");
    static constexpr const char* kKeys[] = {"dynamicFriction", "staticFriction", "bounciness", "frictionCombine",
                                            "bounceCombine"};
    // Without this check a misspelt key would go unnoticed and leave its value at the default.
    for (auto it = json.begin(); it != json.end(); ++it) {
        bool known = false;
        for (const char* key : kKeys) known = known || it.key() == key;
        if (!known) throw ContentError(file, "/" + it.key(), "unknown key '" + it.key() + "'");
    }
    auto material = std::make_shared<PhysicsMaterial>();
    material->name = name;
    MaterialProperties& p = material->properties;
    // Each value's own default serves as its fallback, so an empty object gives friction 0.6 and
    // no bounce.
    p.dynamicFriction = readValue(json, "dynamicFriction", p.dynamicFriction, 0.0f, 100.0f, file);
    p.staticFriction = readValue(json, "staticFriction", p.staticFriction, 0.0f, 100.0f, file);
    p.bounciness = readValue(json, "bounciness", p.bounciness, 0.0f, 1.0f, file);
    // The fallback here is the Average inside readCombine(), not the field's default, so the two
    // have to be kept equal.
    p.frictionCombine = readCombine(json, "frictionCombine", file);
    p.bounceCombine = readCombine(json, "bounceCombine", file);
    return material;
}

}  // namespace engine
