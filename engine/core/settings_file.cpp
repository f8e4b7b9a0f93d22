/*
 * Loads one JSON object of settings and hands out checked values from it. read() makes the
 * top-level object, section() makes nested ones that carry the same file name and a longer JSON
 * path, and the typed reads look keys up in whichever object they are called on. Failed checks go
 * through fail(), so the error names both the file and the place in it.
 */
#include "engine/core/settings_file.h"

#include <cmath>

#include "engine/core/content_error.h"

namespace engine {

SettingsFile SettingsFile::read(const Content& content, std::string_view name) {
    std::string file = "settings/" + std::string(name) + ".json";
    Json json = content.readJson(file);
    if (!json.is_object()) throw ContentError(file, "", "expected an object of settings");
    return SettingsFile(std::move(json), std::move(file), "");
}

void SettingsFile::fail(std::string_view key, const std::string& message) const {
    // A key "speed" read in the section at "/player" is reported as "/player/speed".
    throw ContentError(file_, path_ + "/" + std::string(key), message);
}

SettingsFile SettingsFile::section(std::string_view key) const {
    auto it = json_.find(key);
    if (it == json_.end() || !it->is_object()) fail(key, "expected an object");
    // The section gets its own copy of the JSON, so it stays valid after this object is gone.
    return SettingsFile(*it, file_, path_ + "/" + std::string(key));
}

std::vector<std::string> SettingsFile::keys() const {
    std::vector<std::string> result;
    for (auto it = json_.begin(); it != json_.end(); ++it) result.push_back(it.key());
    return result;
}

std::string SettingsFile::text(std::string_view key) const {
    auto it = json_.find(key);
    if (it == json_.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        fail(key, "expected a text that is not empty");
    return it->get<std::string>();
}

std::string SettingsFile::text(std::string_view key, std::string_view fallback) const {
    // Only an absent key gives the fallback; a present one that is empty or not a text still
    // throws.
    if (json_.find(key) == json_.end()) return std::string(fallback);
    return text(key);
}

double SettingsFile::number(std::string_view key, double min, double max, double fallback) const {
    auto it = json_.find(key);
    if (it == json_.end()) return fallback;
    if (!it->is_number()) fail(key, "expected a number");
    const double value = it->get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(value) || value < min || value > max)
        fail(key, "expected a number from " + Json(min).dump() + " to " + Json(max).dump());
    return value;
}

}  // namespace engine
