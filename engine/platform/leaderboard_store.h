#pragma once
// LeaderboardStore: the game-services stand-in's own SQLite file in the data folder, beside the
// preference store: the player's answer to the sign-in prompt and the reported best scores with
// their dates. The game-services stand-in uses it from its own tasks only.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/store_sqlite.h"

namespace engine {

class LeaderboardStore {
public:
    static constexpr std::string_view kFileName = "leaderboard.sqlite";

    struct Entry {
        std::int64_t value = 0;
        std::string date;
    };

    // Opens or creates the file in `folder`. A file that cannot be read is kept aside as
    // "leaderboard.sqlite.damaged-<UTC time>" and a fresh one started, with one line on
    // standard error. Throws PreferenceStoreError when no file can be opened at all.
    explicit LeaderboardStore(const std::filesystem::path& folder);

    // The remembered answer to the sign-in prompt, if it was ever answered.
    std::optional<bool> signInChoice();
    bool rememberSignIn(bool accepted);
    // Keeps a report when it beats every value kept for the leaderboard (the first report
    // always does); false when the file could not be written.
    bool report(std::string_view leaderboard, std::int64_t value, std::string_view date);
    // The best kept values of a leaderboard, highest first, at most `count`.
    std::vector<Entry> best(std::string_view leaderboard, int count);

    const std::filesystem::path& file() const { return file_; }

private:
    void open(bool mayRecover);

    std::filesystem::path file_;
    store::Connection connection_;
};

}  // namespace engine
