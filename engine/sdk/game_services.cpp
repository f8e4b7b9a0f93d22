/*
 * Handles sign-in, score reports and leaderboards, keeping file access on a worker. A request
 * takes what it needs from main-thread state and schedules a job on runtime_; the job hands its
 * result back through toMainThread. Results run inside update(), so without that call each frame
 * no callback arrives. A sign-in stays pending from authenticate, through the prompt if one is
 * needed, to finishSignIn, the one place that sets signedIn_ and calls the stored callback.
 */
#include "engine/sdk/game_services.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/engine.h"
#include "engine/core/settings_file.h"
#include "engine/platform/clock.h"
#include "engine/platform/leaderboard_store.h"
#include "engine/sdk/services_views.h"

namespace engine::sdk {

namespace {

// The answer time of the stand-in's services.
constexpr double kAnswerSeconds = 0.1;
// buildLeaderboardScreen also stops at 8 rows, so raising this alone loads entries that are never
// drawn.
constexpr int kBestShown = 8;

std::string reportDate() {
    const LocalTime t = Clock::application().now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return text;
}

}  // namespace

GameServicesSettings GameServicesSettings::load(const Content& content) {
    const SettingsFile file = SettingsFile::read(content, "game_services");
    GameServicesSettings settings;
    const SettingsFile prompt = file.section("prompt");
    settings.promptTitle = prompt.text("title");
    settings.promptBody = prompt.text("body");
    settings.promptAccept = prompt.text("accept");
    settings.promptDecline = prompt.text("decline");
    const SettingsFile boards = file.section("leaderboards");
    for (const std::string& id : boards.keys()) {
        const SettingsFile board = boards.section(id);
        settings.leaderboards[id] = {board.text("title"), static_cast<int>(board.number("decimals", 0, 6, 0)),
                                     board.text("unit", "")};
    }
    return settings;
}

// Works on the digit string, so no precision is lost to floating point. Zeros are put in front
// until a digit stands before the point: 5 with 2 decimals becomes 005, then 0.05, and -5 becomes
// -0.05.
std::string formatLeaderboardValue(std::int64_t value, const LeaderboardFormat& format) {
    // Negating as unsigned keeps the lowest int64 value defined, since its magnitude does not fit
    // in a signed 64-bit integer.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    if (format.decimals > 0) {
        const auto d = static_cast<std::size_t>(format.decimals);
        if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
        digits.insert(digits.size() - d, 1, '.');
    }
    if (value < 0) digits.insert(0, 1, '-');
    return format.unit.empty() ? digits : digits + " " + format.unit;
}

GameServices::GameServices(GameServicesSettings settings, std::filesystem::path dataFolder, bool interactive)
    : settings_(std::move(settings)), folder_(std::move(dataFolder)), interactive_(interactive) {}

GameServices::~GameServices() = default;

void GameServices::log(const std::string& line) const {
    if (debug_) std::fprintf(stderr, "game services: %s\n", line.c_str());
}

// A failed open sets storeFailed_, so it is reported once and not tried again. Callers treat null
// as a failed request or an empty list.
LeaderboardStore* GameServices::store() {
    // Without a data folder (the game plays without saving) no leaderboard file is made either.
    if (!store_ && !storeFailed_ && !folder_.empty()) {
        try {
            store_ = std::make_unique<LeaderboardStore>(folder_);
        } catch (const std::exception& e) {
            storeFailed_ = true;
            std::fprintf(stderr, "game services: cannot open the leaderboard in %s: %s\n", folder_.c_str(), e.what());
        }
    }
    return store_.get();
}

void GameServices::activate() {
    activated_ = true;
    log("active as the social platform");
}

void GameServices::authenticate(SignInCallback done) {
    if (!activated_ || authenticating_ || signedIn_) {
        // Not active: fails; already signed in: succeeds again; already asking: the first asker waits.
        const SignInStatus status = signedIn_ ? SignInStatus::Success : SignInStatus::Failed;
        // Even an answer known at once goes through the worker and back, so done does not run
        // inside authenticate itself but in a later update. A second request during a pending
        // sign-in gets Failed this way and leaves the first callback in place.
        runtime_.scheduleNow([this, done, status] { runtime_.toMainThread([done, status] { if (done) done(status); }); });
        return;
    }
    authenticating_ = true;
    pendingSignIn_ = std::move(done);
    // With the clock at 12.0 the job falls due at 12.1 and runs in the first update that reaches
    // that time; its result is delivered in the same update.
    runtime_.schedule(runtime_.now() + kAnswerSeconds, [this] {
        std::optional<bool> choice;
        bool readable = false;
        try {
            if (LeaderboardStore* s = store()) {
                choice = s->signInChoice();
                readable = true;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game services: cannot read the sign-in: %s\n", e.what());
        }
        // readable tells a store that could not be read from one that holds no choice: the first
        // fails the sign-in, the second may open the prompt.
        runtime_.toMainThread([this, choice, readable] {
            if (!readable) {
                finishSignIn(SignInStatus::Failed);
            } else if (!choice && !interactive_) {
                log("no window to ask the player in: not signed in");
                finishSignIn(SignInStatus::Failed);
            } else if (!choice) {
                showPrompt();
            } else {
                log(*choice ? "signed in silently (accepted before)" : "sign-in declined before; no prompt");
                finishSignIn(*choice ? SignInStatus::Success : SignInStatus::Canceled);
            }
        });
    });
}

void GameServices::finishSignIn(SignInStatus status) {
    authenticating_ = false;
    promptOpen_ = false;
    signedIn_ = status == SignInStatus::Success;
    // The callback is moved out and the state settled before the call, so a callback that starts
    // another authenticate does not have its new request overwritten.
    SignInCallback done = std::move(pendingSignIn_);
    pendingSignIn_ = nullptr;
    if (done) done(status);
}

void GameServices::showPrompt() {
    if (!engine_) return;
    log("showing the sign-in prompt");
    promptOpen_ = true;
    prompt_ = &buildSignInPrompt(engine_->scene(), settings_, [this](bool accept) { answerPrompt(accept); });
}

void GameServices::answerPrompt(bool accept) {
    if (!promptOpen_) return;
    // Clearing promptOpen_ before destroying the prompt makes a second press do nothing and keeps
    // update() from taking the vanished prompt for an unanswered one. authenticating_ stays set
    // until the job that stores the answer has reported back.
    promptOpen_ = false;
    if (GameObject* p = prompt_.get()) p->destroy();
    prompt_ = {};
    log(accept ? "the player signed in" : "the player declined the sign-in");
    runtime_.scheduleNow([this, accept] {
        bool kept = false;
        try {
            if (LeaderboardStore* s = store()) kept = s->rememberSignIn(accept);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game services: cannot keep the sign-in: %s\n", e.what());
        }
        runtime_.toMainThread([this, accept, kept] {
            // An answer that could not be saved ends as Failed, even when the player accepted.
            finishSignIn(!kept ? SignInStatus::Failed : accept ? SignInStatus::Success : SignInStatus::Canceled);
        });
    });
}

// The prompt comes first, and one press removes only one of the two. True tells SdkPump to take
// the press from the game.
bool GameServices::back() {
    if (promptOpen_ && prompt_) {
        answerPrompt(false);
        return true;
    }
    if (GameObject* screen = screen_.get()) {
        screen->destroy();
        screen_ = {};
        return true;
    }
    return false;
}

void GameServices::reportScore(std::int64_t value, const std::string& leaderboardId, ReportCallback done) {
    // signedIn_ and the date are read here, on the main thread and at the time of the call, so the
    // job works from copies. A signed-out report still waits the answer time and then gets false.
    const bool signedIn = signedIn_;
    const std::string date = reportDate();
    runtime_.schedule(runtime_.now() + kAnswerSeconds, [this, value, leaderboardId, done, signedIn, date] {
        bool kept = false;
        if (signedIn) {
            try {
                if (LeaderboardStore* s = store()) kept = s->report(leaderboardId, value, date);
            } catch (const std::exception& e) {
                std::fprintf(stderr, "game services: cannot keep a score: %s\n", e.what());
            }
        }
        runtime_.toMainThread([this, value, leaderboardId, done, kept] {
            log("report of " + std::to_string(value) + " to " + leaderboardId + (kept ? " kept" : " failed"));
            if (done) done(kept);
        });
    });
}

void GameServices::showLeaderboard(const std::string& leaderboardId) {
    if (!signedIn_) {
        log("leaderboard asked for while signed out");
        return;
    }
    runtime_.schedule(runtime_.now() + kAnswerSeconds, [this, leaderboardId] {
        std::vector<LeaderboardStore::Entry> entries;
        try {
            if (LeaderboardStore* s = store()) entries = s->best(leaderboardId, kBestShown);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "game services: cannot read the leaderboard: %s\n", e.what());
        }
        runtime_.toMainThread([this, leaderboardId, entries] { showScreen(leaderboardId, entries); });
    });
}

void GameServices::showScreen(const std::string& leaderboardId, const std::vector<LeaderboardEntry>& entries) {
    if (!engine_) return;
    if (GameObject* open = screen_.get()) open->destroy();
    auto known = settings_.leaderboards.find(leaderboardId);
    const LeaderboardFormat format = known != settings_.leaderboards.end() ? known->second : LeaderboardFormat{leaderboardId, 0, ""};
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& entry : entries) rows.emplace_back(formatLeaderboardValue(entry.value, format), entry.date);
    screen_ = &buildLeaderboardScreen(engine_->scene(), format.title, rows);
    log("showing the leaderboard " + leaderboardId);
}

// engine_ is set before the runtime delivers results, because showPrompt and showScreen do nothing
// without it. The check for a lost prompt comes after delivery, so an answer or a new prompt from
// this frame is already counted.
void GameServices::update(Engine& engine) {
    engine_ = &engine;
    runtime_.update(engine.time().realtimeSinceStartup());
    // A prompt that went with its scene was not answered: nothing is remembered.
    if (promptOpen_ && !prompt_) {
        log("the sign-in prompt closed unanswered");
        finishSignIn(SignInStatus::Canceled);
    }
}

}  // namespace engine::sdk
