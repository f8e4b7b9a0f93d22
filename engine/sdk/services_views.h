#pragma once
// The game-services stand-in's screens over the loaded scene: the one-time sign-in prompt and
// the leaderboard screen.
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace engine::sdk {

struct GameServicesSettings;

// The prompt; `answer` gets true for the accept button and false for the decline button.
GameObject& buildSignInPrompt(Scene& scene, const GameServicesSettings& settings, const std::string& body,
                             std::function<void(bool)> answer);
// The leaderboard: one row per (value, date) as shown, best first; the close button removes it.
GameObject& buildLeaderboardScreen(Scene& scene, const std::string& title,
                                   const std::vector<std::pair<std::string, std::string>>& rows);

}  // namespace engine::sdk
