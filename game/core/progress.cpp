#include "game/core/progress.h"

#include <cstdio>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"
#include "game/core/stored_number.h"

namespace game {

namespace {

void sayWhy(std::string_view item, const PurchaseResult& result) {
    std::fprintf(stderr, "shop: \"%.*s\" was not bought: %s\n", static_cast<int>(item.size()), item.data(),
                 result.reason.c_str());
}

}  // namespace

Progress& Progress::of(engine::Engine& engine) {
    if (Progress* existing = engine.service<Progress>()) return *existing;
    return engine.setService(std::make_shared<Progress>(engine));
}

engine::PreferenceStore* Progress::store() const { return engine_.service<engine::PreferenceStore>(); }

int Progress::storedBalance(const engine::StoredValue& stored) {
    return static_cast<int>(checkedNumber(stored, 0, MAX_GEMS).value_or(0.0));
}

bool Progress::storedOwned(const engine::StoredValue& stored) { return engine::storedInt(stored).value_or(0) > 0; }

PurchaseResult Progress::purchase(std::string_view item, int price) {
    PurchaseResult result;
    engine::PreferenceStore* prefs = store();
    if (!prefs) {
        result.reason = "there is no preference store";
    } else if (price < 0) {
        // A negative price would pay the player for buying.
        result.reason = "its price " + std::to_string(price) + " is below 0";
    } else {
        const engine::TransactionResult done = prefs->transact([&](engine::StoreTransaction& transaction) {
            const int balance = storedBalance(transaction.get(EARNED_GEMS_KEY));
            result.balance = balance;
            if (storedOwned(transaction.get(item))) {
                result = {PurchaseOutcome::AlreadyOwned, balance, "it is owned already (bought by another instance)"};
                return false;
            }
            if (balance < price) {
                result = {PurchaseOutcome::NotEnoughGems, balance,
                          "the stored balance of " + std::to_string(balance) + " gems no longer covers its price of " +
                              std::to_string(price)};
                return false;
            }
            transaction.set(item, std::int64_t{1});
            transaction.set(EARNED_GEMS_KEY, std::int64_t{balance - price});
            result = {PurchaseOutcome::Bought, balance - price, {}};
            return true;
        });
        if (done.outcome == engine::TransactionOutcome::Busy || done.outcome == engine::TransactionOutcome::Failed) {
            const bool busy = done.outcome == engine::TransactionOutcome::Busy;
            result = {PurchaseOutcome::NotSaved, std::nullopt,
                      std::string(busy ? "the store is locked by another program" : "the store cannot be written") +
                          " (" + done.reason + "); nothing was paid"};
        }
    }
    if (result.outcome != PurchaseOutcome::Bought) sayWhy(item, result);
    return result;
}

}  // namespace game
