#pragma once
// SocialManager: the link to the game services — signs the player in once per application run,
// sends the best score to the game's leaderboard and opens the leaderboard screen. A singleton
// kept across scene changes; a second one removes itself.
#include <cstdint>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine::sdk {
class GameServices;
}

namespace game {

class SocialManager : public engine::Behaviour {
public:
    // The score in hundredths as the leaderboard takes it: rounded to the nearest integer with
    // halves to even, as a 32-bit integer widened with its sign.
    static std::int64_t floatToLong(float val);
    // Sends the best score when there is a live instance and the player is signed in.
    static void reportScore(engine::Engine& engine, float score);
    // Opens the leaderboard screen when there is a live instance and the player is signed in;
    // signed out, offers the sign-in again, saying that it shows the leaderboard.
    static void showLeaderboard(engine::Engine& engine);
    static constexpr const char* kSignInForLeaderboard =
        "Sign in to see the leaderboard: your best scores, with their dates.";

    void onCreate() override;
    void onStart() override;

private:
    // The live instance, or nullptr.
    static SocialManager* live(engine::Engine& engine);
    // The game services of a live, signed-in instance, or nullptr.
    static engine::sdk::GameServices* signedInServices(engine::Engine& engine);

    bool duplicate_ = false;
    std::string leaderboardId_;
};

}  // namespace game
