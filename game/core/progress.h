#pragma once
// Progress: the rules by which the player's stored progress changes (banking gems, the best
// scores, purchases), kept in one place that the menus and tests call, so that every change is
// one merge or transaction of the preference store, whatever another instance of the game does
// to the same store at the same moment.
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/stored_value.h"

namespace engine {
class Engine;
class PreferenceStore;
}

namespace game {

struct CalendarDay;

enum class PurchaseOutcome {
    Bought,         // marked owned and paid for
    AlreadyOwned,   // the store says it is owned already (another instance bought it): nothing paid
    NotEnoughGems,  // the stored balance does not cover the price (another instance spent it)
    NotSaved,       // the store could not take it (locked, disk full): nothing changed
};

struct PurchaseResult {
    PurchaseOutcome outcome = PurchaseOutcome::NotSaved;
    // The stored balance afterwards, when it could be read.
    std::optional<int> balance;
    // Why, for the outcomes other than Bought.
    std::string reason;
};

class Progress {
public:
    static constexpr const char* kEarnedGemsKey = "EarnedGems";
    static constexpr const char* kBestScoreKey = "BestScore";
    static constexpr int kMaxGems = std::numeric_limits<int>::max();
    // The largest best score taken from the store; anything above is a damaged value (the
    // leaderboard keeps hundredths in 64 bits, the HUD shows whole metres).
    static constexpr float kMaxStoredScore = 1e9f;

    // The engine's progress service, made on first use; it works on whichever preference store
    // the engine holds at the time of each call.
    static Progress& of(engine::Engine& engine);
    explicit Progress(engine::Engine& engine) : engine_(engine) {}

    // The balance a stored value stands for: a value the game cannot use (damaged, negative,
    // infinite) counts as nothing, so that it is replaced instead of sticking for good.
    static int storedBalance(const engine::StoredValue& stored);
    // Whether a stored purchase flag says owned.
    static bool storedOwned(const engine::StoredValue& stored);
    // The best score a stored value stands for, 0 for one the game cannot use.
    static float storedBest(const engine::StoredValue& stored);

    // Whether the run being played changes no stored progress: a replay (RunState::replaying)
    // banks no gems and sets no best score.
    bool banksNothing() const;

    // The gem balance after adding `gems` (negative to spend) to `balance`, never below 0: stored
    // as an increment of the stored balance, so that gems another instance banked meanwhile are
    // kept, and then the stored total. `balance` unchanged when the run banks nothing.
    int bankGems(int balance, int gems);
    // The best score after a run of `score`: the larger of `best`, `score` and the stored best,
    // stored as that, and told to RunState::bestScoreListener. `best` unchanged when the run banks
    // nothing.
    float recordBest(float best, float score);
    // A run ended with `score`: in a daily session the day's best keeps the larger.
    void recordDailyBest(float score);
    // The stored best of the day's course, 0 when there is none (or it cannot be used).
    float dailyBest(const CalendarDay& day) const;
    // Balance and best score back to 0, stored (another instance's larger best is not kept).
    void clear();

    // Buys `item` for `price` gems in one transaction: checks the stored ownership and balance,
    // then marks it owned and takes the price, or changes nothing and says why (one line on
    // standard error for every outcome but Bought).
    PurchaseResult purchase(std::string_view item, int price);

private:
    engine::PreferenceStore* store() const;
    engine::Engine& engine_;
};

}  // namespace game
