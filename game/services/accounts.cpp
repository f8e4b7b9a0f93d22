/*
 * Fills Accounts from the "accounts" settings: the ad identifiers from the "ads" section, the
 * leaderboard's from the top level.
 */
#include "game/services/accounts.h"

#include "engine/core/settings_file.h"

namespace game {

Accounts Accounts::load(const engine::Content& content) {
    const engine::SettingsFile file = engine::SettingsFile::read(content, "accounts");
    const engine::SettingsFile ads = file.section("ads");
    // The values are positional: keep the order of the struct's fields.
    return Accounts{ads.text("applicationId"), ads.text("bannerUnitId"), ads.text("interstitialUnitId"),
                    ads.text("rewardedUnitId"), file.text("leaderboardId")};
}

}  // namespace game
