/*
 * Drives Progress::purchase against a real preference store in a temporary folder and checks that
 * ownership and balance change together or not at all. Each Instance pairs an engine with its own
 * store on the fixture's folder, so two of them on one folder compete for the same gems, and one
 * opened later shows what was kept. The checks read balance and ownership back from the store as
 * well as from the purchase's answer.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>
#include <string>

#include "core_world.h"
#include "game/core/progress.h"

using game::Progress;
using game::PurchaseOutcome;

namespace {

// One instance of the game as far as purchases go: an engine with its own store on the folder.
struct Instance {
    explicit Instance(const std::filesystem::path& folder)
        : engine(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS)),
          store(engine.setService(std::make_shared<engine::PreferenceStore>(folder))) {}
    game::PurchaseResult buy(const char* item, int price) { return Progress::of(engine).purchase(item, price); }
    int balance() const { return Progress::storedBalance(store.get(Progress::kEarnedGemsKey)); }
    bool owns(const char* item) const { return Progress::storedOwned(store.get(item)); }

    // Declared before store: members are initialised in this order, and store is bound to what
    // engine.setService returns.
    engine::Engine engine;
    engine::PreferenceStore& store;
};

struct FolderFixture : ::testing::Test {
    // The Instances are locals of the test body, so they are gone before the folder is removed.
    ~FolderFixture() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder = coretest::freshFolder();
};

using Purchase = FolderFixture;

TEST_F(Purchase, AFailedWriteChangesNeitherOwnershipNorBalance) {
    // Whichever of the two writes fails, the other is not kept either.
    for (const char* failingKey : {"SKIN_glass", Progress::kEarnedGemsKey}) {
        SCOPED_TRACE(failingKey);
        Instance game(folder);
        // Each round starts again from 150 gems, because both rounds use the same folder.
        game.store.setInt(Progress::kEarnedGemsKey, 150);
        game.store.setWriteFault([failingKey](std::string_view key) { return key == failingKey; });
        const game::PurchaseResult result = game.buy("SKIN_glass", 120);
        EXPECT_EQ(result.outcome, PurchaseOutcome::NotSaved);
        EXPECT_NE(result.reason.find("nothing was paid"), std::string::npos) << result.reason;
        // The fault is lifted first, so the checks below see what the store holds once writes work
        // again.
        game.store.setWriteFault(nullptr);
        EXPECT_FALSE(game.owns("SKIN_glass"));
        EXPECT_EQ(game.balance(), 150);
    }
    Instance reopened(folder);
    EXPECT_FALSE(reopened.owns("SKIN_glass"));
    EXPECT_EQ(reopened.balance(), 150);
}

TEST_F(Purchase, TwoInstancesWithGemsForOneBuyOnce) {
    struct Case {
        const char* secondItem;
        PurchaseOutcome secondOutcome;
    };
    // The same skin: the second is told it is owned; another skin of the same price: the gems are gone.
    for (const Case& c : {Case{"SKIN_glass", PurchaseOutcome::AlreadyOwned}, Case{"SKIN_chrome", PurchaseOutcome::NotEnoughGems}}) {
        SCOPED_TRACE(c.secondItem);
        // The first case leaves SKIN_glass owned and 30 gems, so the second needs an empty folder.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        Instance first(folder);
        Instance second(folder);
        // Only the first instance writes the gems; the second has to find them through the shared
        // folder.
        first.store.setInt(Progress::kEarnedGemsKey, 150);
        const game::PurchaseResult bought = first.buy("SKIN_glass", 120);
        const game::PurchaseResult told = second.buy(c.secondItem, 120);
        EXPECT_EQ(bought.outcome, PurchaseOutcome::Bought);
        EXPECT_EQ(bought.balance, 30);
        EXPECT_EQ(told.outcome, c.secondOutcome);
        // A refusal still reports the true balance: 150 - 120 = 30, too little for another 120.
        EXPECT_EQ(told.balance, 30);
        EXPECT_FALSE(told.reason.empty());
        EXPECT_EQ(second.balance(), 30);
        EXPECT_TRUE(second.owns("SKIN_glass"));
        EXPECT_FALSE(second.owns("SKIN_chrome"));
    }
}

TEST_F(Purchase, ANegativePriceIsRefused) {
    Instance game(folder);
    game.store.setInt(Progress::kEarnedGemsKey, 10);
    // Taken at its word, a price of -100 would raise the balance from 10 to 110.
    EXPECT_EQ(game.buy("SKIN_glass", -100).outcome, PurchaseOutcome::NotSaved);
    EXPECT_EQ(game.balance(), 10);
    EXPECT_FALSE(game.owns("SKIN_glass"));
}

TEST_F(Purchase, ALockedStoreIsAnswered) {
    Instance game(folder);
    game.store.setInt(Progress::kEarnedGemsKey, 150);
    engine::store::Connection other =
        engine::store::openConnection(game.store.file(), SQLITE_OPEN_READWRITE, 0);
    // An exclusive transaction on a second connection keeps the game's store from writing until
    // the rollback.
    engine::store::execute(other.get(), "BEGIN EXCLUSIVE");
    EXPECT_EQ(game.buy("SKIN_glass", 120).outcome, PurchaseOutcome::NotSaved);
    engine::store::execute(other.get(), "ROLLBACK");
    EXPECT_EQ(game.balance(), 150);
    // The same instance can buy once the lock is gone, so the refusal left no transaction open.
    EXPECT_EQ(game.buy("SKIN_glass", 120).outcome, PurchaseOutcome::Bought);
    EXPECT_EQ(game.balance(), 30);
}

}  // namespace
