/*
 * Turns the ads settings into profiles and house-ad texts, and looks profiles up by name.
 */
#include "engine/sdk/ad_settings.h"

#include "engine/core/content_error.h"
#include "engine/core/settings_file.h"

namespace engine::sdk {

namespace {

// Upper limit in seconds for the durations below; the rates are limited to 0 to 1 instead.
constexpr double kLongest = 3600.0;

AdProfile readProfile(const SettingsFile& s) {
    // A default profile supplies the fallbacks, so the initialisers in AdProfile remain the one
    // place where defaults are set.
    const AdProfile d;
    AdProfile p;
    p.loadSeconds = s.number("loadSeconds", 0.0, kLongest, d.loadSeconds);
    p.fillRate = s.number("fillRate", 0.0, 1.0, d.fillRate);
    p.loadFailRate = s.number("loadFailRate", 0.0, 1.0, d.loadFailRate);
    p.showFailRate = s.number("showFailRate", 0.0, 1.0, d.showFailRate);
    p.lostShowRate = s.number("lostShowRate", 0.0, 1.0, d.lostShowRate);
    p.interstitialCloseDelay = s.number("interstitialCloseDelay", 0.0, kLongest, d.interstitialCloseDelay);
    p.rewardedSeconds = s.number("rewardedSeconds", 0.0, kLongest, d.rewardedSeconds);
    return p;
}

}  // namespace

AdSettings AdSettings::load(const Content& content) {
    const SettingsFile file = SettingsFile::read(content, "ads");
    AdSettings settings;
    const SettingsFile profiles = file.section("profiles");
    for (const std::string& name : profiles.keys()) settings.profiles[name] = readProfile(profiles.section(name));
    if (settings.profiles.empty()) throw ContentError(file.file(), "/profiles", "expected at least one profile");
    const SettingsFile texts = file.section("houseAds");
    // Filled by position: the order must match the fields of HouseAdTexts. All are strings, so a
    // swap would still compile.
    settings.houseAds = {texts.text("banner"), texts.text("interstitialTitle"), texts.text("interstitialBody"),
                         texts.text("rewardedTitle"), texts.text("rewardedBody")};
    return settings;
}

// The pointer leads into the map and is valid while this AdSettings and its entry exist; AdNetwork
// copies the profile.
const AdProfile* AdSettings::profile(const std::string& name) const {
    auto it = profiles.find(name);
    return it == profiles.end() ? nullptr : &it->second;
}

std::string AdSettings::profileNames() const {
    std::string names;
    // The map iterates in key order, so profiles "slow" and "fast" give "fast, slow".
    for (const auto& [name, profile] : profiles) names += (names.empty() ? "" : ", ") + name;
    return names;
}

}  // namespace engine::sdk
