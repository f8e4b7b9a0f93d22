#include "game/services/social_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/sdk/game_services.h"
#include "game/core/run_state.h"
#include "game/services/accounts.h"

namespace game {

namespace {

// The only log lines of the game.
void logLine(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
}

void logSignIn(engine::sdk::SignInStatus status) {
    logLine(status == engine::sdk::SignInStatus::Success ? "SUCCESS" : "FAIL");
}

}  // namespace

std::int64_t SocialManager::floatToLong(float val) {
    // nearbyint rounds halves to even; a value past the 32-bit range (or not a number) would be
    // undefined to convert, so it stops at the range's ends.
    const double hundredths = std::nearbyint(static_cast<double>(val * 100.0f));
    if (std::isnan(hundredths)) return 0;
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(static_cast<std::int32_t>(std::clamp(hundredths, lowest, highest)));
}

SocialManager* SocialManager::live(engine::Engine& engine) { return RunState::of(engine).main<SocialManager>().get(); }

engine::sdk::GameServices* SocialManager::signedInServices(engine::Engine& engine) {
    auto* services = live(engine) ? engine.service<engine::sdk::GameServices>() : nullptr;
    return services && services->isSignedIn() ? services : nullptr;
}

void SocialManager::reportScore(engine::Engine& engine, float score) {
    engine::sdk::GameServices* services = signedInServices(engine);
    if (!services) return;
    services->reportScore(floatToLong(score), live(engine)->leaderboardId_, [](bool success) {
        if (success) logLine("SUCCESS");
    });
}

void SocialManager::showLeaderboard(engine::Engine& engine) {
    if (engine::sdk::GameServices* services = signedInServices(engine)) {
        services->showLeaderboard(live(engine)->leaderboardId_);
        return;
    }
    // Not signed in ("Not now" once): no leaderboard, but the player learns why and may sign in.
    auto* services = live(engine) ? engine.service<engine::sdk::GameServices>() : nullptr;
    if (!services || !services->activated()) return;
    services->askSignIn(kSignInForLeaderboard, [&engine](engine::sdk::SignInStatus status) {
        logSignIn(status);
        if (status == engine::sdk::SignInStatus::Success) showLeaderboard(engine);
    });
}

void SocialManager::onCreate() {
    RunState& run = runStateOf(*this);
    if (!run.claimUnlessHeld(*this)) {
        duplicate_ = true;
        gameObject().destroy();
        return;
    }
    // Every new best score goes to the leaderboard while this one lives.
    run.bestScoreListener = [](engine::Engine& engine, float best) { reportScore(engine, best); };
}

void SocialManager::onStart() {
    if (duplicate_) return;
    // Kept from the first frame on, as the other singletons are.
    gameObject().keepAcrossScenes();
    leaderboardId_ = Accounts::load(engine()->content()).leaderboardId;
    auto* services = engine()->service<engine::sdk::GameServices>();
    if (!services) return;
    services->setDebugLogging(true);
    services->activate();
    services->authenticate(logSignIn);
}

}  // namespace game
