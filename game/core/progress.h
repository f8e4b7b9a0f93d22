#pragma once
// Progress: the rules by which the player's stored progress changes, kept in one place so that
// every change is one transaction of the preference store, whatever another instance of the game
// does to the same store at the same moment.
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
    static constexpr const char* EARNED_GEMS_KEY = "EarnedGems";
    static constexpr int MAX_GEMS = std::numeric_limits<int>::max();

    // The engine's progress service, made on first use; it works on whichever preference store
    // the engine holds at the time of each call.
    static Progress& of(engine::Engine& engine);
    explicit Progress(engine::Engine& engine) : engine_(engine) {}

    // The balance a stored value stands for: a value the game cannot use (damaged, negative,
    // infinite) counts as nothing, so that it is replaced instead of sticking for good.
    static int storedBalance(const engine::StoredValue& stored);
    // Whether a stored purchase flag says owned.
    static bool storedOwned(const engine::StoredValue& stored);

    // Buys `item` for `price` gems in one transaction: checks the stored ownership and balance,
    // then marks it owned and takes the price, or changes nothing and says why (one line on
    // standard error for every outcome but Bought).
    PurchaseResult purchase(std::string_view item, int price);

private:
    engine::PreferenceStore* store() const;
    engine::Engine& engine_;
};

}  // namespace game
