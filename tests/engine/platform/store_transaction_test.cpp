// Transactions of several keys, and the copy of a store for a folder that cannot be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/preference_store.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::TempFolder;

// Runs the same two writes four ways. A and B must end as 11 and 22 on commit, and as 1 and 2 when
// the callback declines or either write fails, both in the open store and after reopening.
TEST(StoreTransaction, WritesAreKeptTogetherOrNotAtAll) {
    struct Case {
        const char* name;
        bool wanted;
        const char* failingKey;
        TransactionOutcome outcome;
        std::int64_t a, b;
    };
    for (const Case& c : {Case{"committed", true, nullptr, TransactionOutcome::Committed, 11, 22},
                          Case{"declined", false, nullptr, TransactionOutcome::Declined, 1, 2},
                          Case{"first write fails", true, "A", TransactionOutcome::Failed, 1, 2},
                          Case{"second write fails", true, "B", TransactionOutcome::Failed, 1, 2}}) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        {
            PreferenceStore store(folder.path());
            store.setInt("A", 1);
            store.setInt("B", 2);
            const char* failing = c.failingKey;
            // Set after the starting values are written, so that only the transaction can meet the
            // fault. The null test must come first, because comparing a string_view with a null
            // pointer is undefined.
            store.setWriteFault([failing](std::string_view key) { return failing && key == failing; });
            const TransactionResult result = store.transact([&](StoreTransaction& t) {
                t.set("A", std::int64_t{11});
                // A read sees the transaction's own writes.
                EXPECT_EQ(t.get("A"), StoredValue{std::int64_t{11}});
                // When B is the failing key, A has already been set to 11, so finding 1 afterwards
                // shows that the earlier write was rolled back.
                t.set("B", std::int64_t{22});
                return c.wanted;
            });
            EXPECT_EQ(result.outcome, c.outcome);
            // A reason is given for Failed alone; committed and declined transactions leave it
            // empty.
            EXPECT_EQ(result.reason.empty(), c.outcome != TransactionOutcome::Failed) << result.reason;
            store.setWriteFault(nullptr);
            EXPECT_EQ(store.get("A"), StoredValue{c.a});
        }
        PreferenceStore reopened(folder.path());
        EXPECT_EQ(reopened.get("A"), StoredValue{c.a});
        EXPECT_EQ(reopened.get("B"), StoredValue{c.b});
        // Writes after a transaction still work, at the usual synchronisation.
        EXPECT_TRUE(reopened.setInt("A", 5));
    }
}

TEST(StoreSnapshot, AnUnsavedCopyHoldsEveryKindOfValueAndSavesNothing) {
    TempFolder folder;
    PreferenceStore saved(folder.path());  // kept open: the values are still in its log
    saved.setInt("Gems", 42);
    saved.setFloat("Best", 2.5f);
    saved.setString("Skin", "SKIN_glass");
    {
        // A plain SQLite connection puts in a blob, a kind of value that setInt, setFloat and
        // setString don't write. The inner scope closes it before the copy is made.
        store::Connection other = store::openConnection(saved.file(), SQLITE_OPEN_READWRITE, 1000);
        store::execute(other.get(), "INSERT INTO prefs(key, value) VALUES('Odd', x'0102')");
    }
    std::unique_ptr<PreferenceStore> copy = PreferenceStore::unsavedCopyOf(folder.path());
    EXPECT_FALSE(copy->saving());
    EXPECT_EQ(copy->get("Gems"), StoredValue{std::int64_t{42}});
    // Floats are held as doubles; 2.5 is exact in binary, so the comparison needs no tolerance.
    EXPECT_EQ(copy->get("Best"), StoredValue{2.5});
    EXPECT_EQ(copy->get("Skin"), StoredValue{std::string("SKIN_glass")});
    EXPECT_EQ(copy->get("Odd"), StoredValue{StoredBlob{std::string("\x01\x02", 2)}});
    // The copy must be detached from its source: after this write the saved store still has 42.
    copy->setInt("Gems", 1);
    EXPECT_EQ(saved.get("Gems"), StoredValue{std::int64_t{42}});
    // An empty folder gives an empty copy; a file that is no store is an error.
    TempFolder empty;
    EXPECT_FALSE(PreferenceStore::unsavedCopyOf(empty.path())->hasKey("Gems"));
    // The stream is a temporary, so the text is flushed and the file closed before the next line
    // tries to open it.
    std::ofstream(empty.path() / PreferenceStore::kFileName) << "not a database, not at all, no indeed";
    EXPECT_THROW(PreferenceStore::unsavedCopyOf(empty.path()), PreferenceStoreError);
}

}  // namespace
}  // namespace engine
