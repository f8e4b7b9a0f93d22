/*
 * Changes gems, best scores and ownership in whichever preference store the engine holds, looked
 * up anew on each call and possibly absent. Banking and best scores go through merges, and the
 * total the store hands back replaces the caller's figure. A purchase does its checks and its
 * payment inside one transaction. Replays are turned away before banking or recording a score.
 */
#include "game/core/progress.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"
#include "game/core/daily_course.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"

namespace game {

namespace {

// The precision argument bounds the print, since a string_view need not end in a null character.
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

// A double holds kMaxGems exactly, so a number at the upper bound still fits the cast to int.
int Progress::storedBalance(const engine::StoredValue& stored) {
    return static_cast<int>(checkedNumber(stored, 0, kMaxGems).value_or(0.0));
}

bool Progress::storedOwned(const engine::StoredValue& stored) { return engine::storedInt(stored).value_or(0) > 0; }

float Progress::storedBest(const engine::StoredValue& stored) {
    return static_cast<float>(checkedNumber(stored, 0, kMaxStoredScore).value_or(0.0));
}

bool Progress::banksNothing() const {
    const RunState* run = RunState::find(engine_);
    return run && run->replaying;
}

int Progress::bankGems(int balance, int gems) {
    if (banksNothing()) return balance;
    // The same merge for the balance shown and the one stored, so that neither goes below 0.
    const engine::StoreMerge banking = engine::StoreMerge::add(gems, 0, kMaxGems);
    // This result stands when there is no store: balance 5 with gems -8 gives 0. Otherwise the
    // stored total wins: 5 shown, 12 stored and 3 gained give 15, not 8.
    int banked = storedBalance(banking.applyTo(std::int64_t{balance}));
    if (engine::PreferenceStore* prefs = store())
        if (const auto stored = prefs->update(kEarnedGemsKey, banking)) banked = storedBalance(*stored);
    return banked;
}

float Progress::recordBest(float best, float score) {
    if (banksNothing()) return best;
    best = std::max(best, score);
    // With best 100, score 80 and 120 stored, the store keeps 120 and that becomes the result.
    if (engine::PreferenceStore* prefs = store())
        if (const auto stored = prefs->update(kBestScoreKey, engine::StoreMerge::keepLarger(best, 0.0, kMaxStoredScore)))
            best = storedBest(*stored);
    // The listener hears the settled value even when this run did not raise it, but nothing during
    // a replay.
    if (const auto& listener = RunState::of(engine_).bestScoreListener) listener(engine_, best);
    return best;
}

void Progress::recordDailyBest(float score) {
    const DailyCourse* daily = engine_.service<DailyCourse>();
    engine::PreferenceStore* prefs = store();
    if (!daily || !daily->playing() || !prefs || banksNothing()) return;
    prefs->update(DailyCourse::bestKey(daily->day()), engine::StoreMerge::keepLarger(score, 0.0, kMaxStoredScore));
}

float Progress::dailyBest(const CalendarDay& day) const {
    return readStoredFloat(store(), DailyCourse::bestKey(day), 0.0f, 0.0f, kMaxStoredScore);
}

void Progress::clear() {
    engine::PreferenceStore* prefs = store();
    if (!prefs) return;
    // Plain sets, because a keepLarger merge with 0 would leave the old best standing.
    prefs->setFloat(kBestScoreKey, 0.0f);
    prefs->setInt(kEarnedGemsKey, 0);
}

PurchaseResult Progress::purchase(std::string_view item, int price) {
    // Starts as NotSaved with no balance, so the two refusals below need only fill in the reason.
    PurchaseResult result;
    engine::PreferenceStore* prefs = store();
    if (!prefs) {
        result.reason = "there is no preference store";
    } else if (price < 0) {
        // A negative price would pay the player for buying.
        result.reason = "its price " + std::to_string(price) + " is below 0";
    } else {
        const engine::TransactionResult done = prefs->transact([&](engine::StoreTransaction& transaction) {
            const int balance = storedBalance(transaction.get(kEarnedGemsKey));
            result.balance = balance;
            // Ownership is tested before the balance, so an owned item reports AlreadyOwned even
            // when the gems would not cover it.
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
            // Cannot go below 0, as price is between 0 and balance here: 50 gems at a price of 30
            // leave 20, and a price of 50 leaves 0.
            transaction.set(kEarnedGemsKey, std::int64_t{balance - price});
            result = {PurchaseOutcome::Bought, balance - price, {}};
            return true;
        });
        // The callback may already have set Bought before the store failed to commit, so its
        // result is replaced and its balance dropped.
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
