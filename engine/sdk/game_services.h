#pragma once
// GameServices: the stand-in for a game-services SDK, an engine service: sign-in of the local
// player with a prompt shown once (the answer is remembered), score reports to a leaderboard and
// the leaderboard screen, kept in LeaderboardStore. The file work happens on the stand-in's own
// thread; callbacks come on the main thread during update().
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/content.h"
#include "engine/core/ref.h"
#include "engine/platform/leaderboard_store.h"
#include "engine/sdk/sdk_runtime.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace engine::sdk {

using LeaderboardEntry = LeaderboardStore::Entry;

enum class SignInStatus { Success, Canceled, Failed };

// How a leaderboard shows its values (the account's configuration).
struct LeaderboardFormat {
    std::string title;
    int decimals = 0;  // the value counts in 1/10^decimals
    std::string unit;
};

struct GameServicesSettings {
    std::string promptTitle, promptBody, promptAccept, promptDecline;
    std::map<std::string, LeaderboardFormat> leaderboards;

    // Reads settings/game_services.json (ContentError naming the file and path on a fault).
    static GameServicesSettings load(const Content& content);
};

// A leaderboard value as its screen shows it: 12345 with 2 decimals and "m" is "123.45 m".
std::string formatLeaderboardValue(std::int64_t value, const LeaderboardFormat& format);

class GameServices {
public:
    using SignInCallback = std::function<void(SignInStatus)>;
    using ReportCallback = std::function<void(bool)>;

    // `interactive`: a player can see and answer the sign-in prompt (false without a window).
    GameServices(GameServicesSettings settings, std::filesystem::path dataFolder, bool interactive = true);
    ~GameServices();
    GameServices(const GameServices&) = delete;
    GameServices& operator=(const GameServices&) = delete;

    // Debug lines of the stand-in on standard error.
    void setDebugLogging(bool on) { debug_ = on; }
    // Makes this the platform's social service; sign-in needs it.
    void activate();
    bool activated() const { return activated_; }
    // Signs the local player in: silently when a sign-in was accepted before, not at all when it
    // was declined before, else through the prompt (failing when nobody can see it, without
    // remembering anything). `done` gets the status.
    void authenticate(SignInCallback done);
    bool isSignedIn() const { return signedIn_; }
    // Sends a value; `done` gets true when it was kept (or was below the kept best).
    void reportScore(std::int64_t value, const std::string& leaderboardId, ReportCallback done);
    // Opens the leaderboard screen of that leaderboard (signed-in players only).
    void showLeaderboard(const std::string& leaderboardId);

    // Main thread, once a frame: delivers what the stand-in's thread has done.
    void update(Engine& engine);

    // The sign-in prompt or the leaderboard screen while shown.
    GameObject* prompt() const { return prompt_.get(); }
    GameObject* leaderboardScreen() const { return screen_.get(); }
    // Answers the prompt as its buttons do.
    void answerPrompt(bool accept);
    // The back key: declines the prompt or closes the leaderboard screen; false when neither is shown.
    bool back();

    SdkRuntime& runtime() { return runtime_; }

private:
    void log(const std::string& line) const;
    // On the stand-in's thread: the store, opened on first use (nullptr when it cannot be).
    LeaderboardStore* store();
    void showPrompt();
    void finishSignIn(SignInStatus status);
    void showScreen(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& entries);

    GameServicesSettings settings_;
    std::filesystem::path folder_;
    bool interactive_;
    bool debug_ = false;
    bool activated_ = false;
    bool signedIn_ = false;
    bool authenticating_ = false;
    bool promptOpen_ = false;
    SignInCallback pendingSignIn_;
    Engine* engine_ = nullptr;
    Ref<GameObject> prompt_;
    Ref<GameObject> screen_;
    std::unique_ptr<LeaderboardStore> store_;  // the stand-in's thread only
    bool storeFailed_ = false;                 // the stand-in's thread only
    SdkRuntime runtime_;                       // last: its thread stops before the rest goes
};

}  // namespace engine::sdk
