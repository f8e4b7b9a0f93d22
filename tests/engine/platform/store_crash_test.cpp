// Store behaviour across processes: a writer killed without warning, and two writers at once.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/preference_store.h"
#include "platform_test_support.h"

namespace engine {
namespace {

using testing::TempFolder;

std::string keyFor(const char* prefix, std::int32_t i) {
    return prefix + std::to_string(i);
}

// Writes key i with a type that depends on i, so that every type is exercised.
bool writeNumbered(PreferenceStore& store, const char* prefix, std::int32_t i) {
    const std::string key = keyFor(prefix, i);
    // With i = 0, 1, 2 the values are the int 0, the float 1.5 and the text "value 2". A half is
    // exact in a float for every index used here, so holdsNumbered can compare with ==.
    switch (i % 3) {
        case 0:
            return store.setInt(key, i);
        case 1:
            return store.setFloat(key, static_cast<float>(i) + 0.5f);
        default:
            return store.setString(key, "value " + std::to_string(i));
    }
}

// Must stay in step with writeNumbered. Indexes start at 0, so the defaults -1 and "" match no
// written value and a missing key counts as not held.
bool holdsNumbered(const PreferenceStore& store, const char* prefix, std::int32_t i) {
    const std::string key = keyFor(prefix, i);
    switch (i % 3) {
        case 0:
            return store.getInt(key, -1) == i;
        case 1:
            return store.getFloat(key, -1) == static_cast<float>(i) + 0.5f;
        default:
            return store.getString(key, "") == "value " + std::to_string(i);
    }
}

// A pipe may deliver fewer bytes than asked for, so this reads on until the buffer is full. It
// returns false on an error or at end of file, even when part of the value has arrived.
bool readWhole(int descriptor, void* buffer, std::size_t size) {
    auto* bytes = static_cast<char*>(buffer);
    while (size > 0) {
        const ssize_t got = read(descriptor, bytes, size);
        if (got <= 0) {
            return false;
        }
        bytes += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

TEST(StoreCrash, EveryAcknowledgedWriteSurvivesAKill) {
    TempFolder folder;
    constexpr std::int32_t kKillAfter = 3000;         // acknowledgements seen before the kill
    constexpr std::int32_t kWriterLimit = 1'000'000;  // the writer never gets this far
    int acknowledgements[2];
    ASSERT_EQ(pipe(acknowledgements), 0);

    // The fork comes before any store is opened, because an SQLite connection must not be carried
    // into a child process.
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        close(acknowledgements[0]);
        try {
            PreferenceStore store(folder.path());
            for (std::int32_t i = 0; i < kWriterLimit; ++i) {
                // The index is sent only after the store has reported success, so each number the
                // parent receives stands for a write that must survive.
                if (!writeNumbered(store, "k", i) ||
                    write(acknowledgements[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
                    // _exit skips the exit handlers and test reporting inherited from the parent.
                    _exit(3);
                }
            }
        } catch (...) {
            _exit(4);
        }
        _exit(0);
    }

    // The parent's copy of the write end has to go: while it stayed open, the draining loop after
    // the kill would wait forever instead of seeing end of file.
    close(acknowledgements[1]);
    std::int32_t last = -1;
    std::int32_t acknowledged = -1;
    // Indexes must arrive without gaps. The loop normally ends with last at 2999, after 3000
    // acknowledgements.
    while (last + 1 < kKillAfter && readWhole(acknowledgements[0], &acknowledged, sizeof acknowledged)) {
        ASSERT_EQ(acknowledged, last + 1);
        last = acknowledged;
    }
    // SIGKILL cannot be caught, so the writer's store gets no chance to close or tidy up.
    ASSERT_EQ(kill(writer, SIGKILL), 0);
    // Acknowledgements already in the pipe were sent after their write returned: they count.
    while (readWhole(acknowledgements[0], &acknowledged, sizeof acknowledged)) {
        last = acknowledged;
    }
    close(acknowledgements[0]);
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    // An exit by the writer itself, for example with code 3 or 4, would mean the kill was not what
    // ended it, and the test would prove nothing.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer ended by itself";
    ASSERT_GE(last, kKillAfter - 1);

    // Capturing starts before the store opens, so that anything opening it prints is seen.
    testing::StderrCapture capture;
    PreferenceStore store(folder.path());
    EXPECT_EQ(capture.text(), "");  // not taken for damage
    std::int32_t missing = 0;
    // Checks stop at last. The writer may have stored one more value without having sent its
    // index, and either outcome is acceptable for that one.
    for (std::int32_t i = 0; i <= last; ++i) {
        missing += holdsNumbered(store, "k", i) ? 0 : 1;
    }
    EXPECT_EQ(missing, 0) << "of " << last + 1 << " acknowledged writes";
}

TEST(StoreCrash, TwoProcessesWritingAtOnceLoseNothing) {
    TempFolder folder;
    constexpr std::int32_t kWrites = 1500;
    // This pipe is a starting gate: the child opens its store, then blocks until the parent, with
    // its own store open, sends one byte.
    int start[2];
    ASSERT_EQ(pipe(start), 0);
    const pid_t other = fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // Without this the child would hold a write end itself, and its read could not report end
        // of file if the parent ended without sending.
        close(start[1]);
        char go;
        int result = 0;
        try {
            PreferenceStore store(folder.path());
            if (read(start[0], &go, 1) != 1) {
                _exit(5);
            }
            for (std::int32_t i = 0; i < kWrites && result == 0; ++i) {
                // Each write is also looked up at once, while the other process is writing. The
                // first failure sets result and ends the loop.
                result = writeNumbered(store, "child-", i) && store.hasKey(keyFor("child-", i)) ? 0 : 3;
            }
        } catch (...) {
            result = 4;
        }
        _exit(result);
    }

    close(start[0]);
    {
        // The inner scope closes this store before the child is awaited and the file is reopened
        // for checking.
        PreferenceStore store(folder.path());
        ASSERT_EQ(write(start[1], "g", 1), 1);
        for (std::int32_t i = 0; i < kWrites; ++i) {
            ASSERT_TRUE(writeNumbered(store, "parent-", i));
        }
    }
    close(start[1]);
    int status = 0;
    ASSERT_EQ(waitpid(other, &status, 0), other);
    ASSERT_TRUE(WIFEXITED(status));
    // Code 3 means a failed write or lookup, 4 an exception, 5 that the start byte never came.
    ASSERT_EQ(WEXITSTATUS(status), 0);

    testing::StderrCapture capture;
    PreferenceStore store(folder.path());  // also re-checks the file's integrity
    EXPECT_EQ(capture.text(), "");
    // Counts over both prefixes, 2 * 1500 = 3000 keys, so a single lost write from either process
    // fails the test.
    std::int32_t missing = 0;
    for (std::int32_t i = 0; i < kWrites; ++i) {
        missing += holdsNumbered(store, "parent-", i) ? 0 : 1;
        missing += holdsNumbered(store, "child-", i) ? 0 : 1;
    }
    EXPECT_EQ(missing, 0);
}

}  // namespace
}  // namespace engine
