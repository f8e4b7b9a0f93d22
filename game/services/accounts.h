#pragma once
// The game's account identifiers with the ad network and the game services, read from
// content/settings/accounts.json.
#include <string>

#include "engine/core/content.h"

namespace game {

struct Accounts {
    std::string adApplicationId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string leaderboardId;

    // ContentError naming the file and the JSON path when a value is missing.
    static Accounts load(const engine::Content& content);
};

}  // namespace game
