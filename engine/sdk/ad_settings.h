#pragma once
// The ad stand-in's behaviour, read from content/settings/ads.json: named profiles of load time,
// fill rate and failures (so that every path of an ad can be made to happen), and the texts
// of the house ads it shows.
#include <map>
#include <string>

#include "engine/core/content.h"

namespace engine::sdk {

struct AdProfile {
    double loadSeconds = 1.0;        // from a load request to its answer
    double fillRate = 1.0;           // chance that a request that reached the network gets an ad
    double loadFailRate = 0.0;       // chance that a request fails on the way (network error)
    double showFailRate = 0.0;       // chance that showing a loaded ad reports a failure
    double lostShowRate = 0.0;       // chance that a shown ad never appears and reports nothing
    double interstitialCloseDelay = 3.0;  // seconds before an interstitial can be closed
    double rewardedSeconds = 5.0;    // seconds a rewarded video plays before it grants
};

struct HouseAdTexts {
    std::string banner;
    std::string interstitialTitle;
    std::string interstitialBody;
    std::string rewardedTitle;
    std::string rewardedBody;
};

struct AdSettings {
    std::map<std::string, AdProfile> profiles;
    HouseAdTexts houseAds;

    // Reads settings/ads.json; a fault throws ContentError naming the file and the JSON path.
    static AdSettings load(const Content& content);
    // The profile of that name, or nullptr.
    const AdProfile* profile(const std::string& name) const;
    // The profile names, for messages.
    std::string profileNames() const;
};

}  // namespace engine::sdk
