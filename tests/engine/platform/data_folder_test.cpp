/*
 * Checks how the data folder is chosen from an override, an XDG data path and a home path, and how
 * opening it creates the folder or fails. Resolution is tested on literal paths without creating
 * anything, while the open tests work inside scratch folders. Failures must arrive as
 * DataFolderError with text that helps the user, so the tests search the message and not just the
 * type.
 */
#include "engine/platform/data_folder.h"

#include <gtest/gtest.h>

#include "platform_test_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(DataFolder, ResolvesByPrecedence) {
    struct Case {
        DataFolderSources sources;
        const char* expected;
    };
    // An override is taken as given, even a relative one, and gets no suffix. An XDG path counts
    // only when absolute: "not/absolute" is passed over and the home path is used.
    const Case cases[] = {
        {{"/games/mine", "/xdg", "/home/ann"}, "/games/mine"},
        {{"relative/dir", "/xdg", "/home/ann"}, "relative/dir"},
        {{"", "/xdg", "/home/ann"}, "/xdg/tumbleway"},
        {{"", "", "/home/ann"}, "/home/ann/.local/share/tumbleway"},
        {{"", "not/absolute", "/home/ann"}, "/home/ann/.local/share/tumbleway"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(DataFolder::resolve(c.sources), fs::path(c.expected));
    }
}

TEST(DataFolder, NothingToResolveIsAClearError) {
    try {
        DataFolder::resolve({"", "relative", ""});
        FAIL() << "expected DataFolderError";
    } catch (const DataFolderError& error) {
        EXPECT_NE(std::string(error.what()).find("--data-dir"), std::string::npos) << error.what();
    }
}

TEST(DataFolder, OpenCreatesTheFolderWithItsParents) {
    testing::TempFolder scratch;
    // Neither "a" nor "b" exists yet, so open has three levels to create, counting the suffix.
    const DataFolder folder = DataFolder::open({"", (scratch.path() / "a" / "b").string(), ""});
    EXPECT_EQ(folder.path(), scratch.path() / "a" / "b" / "tumbleway");
    EXPECT_TRUE(fs::is_directory(folder.path()));
    // Opening again finds it.
    EXPECT_EQ(DataFolder::open({folder.path().string(), "", ""}).path(), folder.path());
}

TEST(DataFolder, FileInTheWayIsAClearError) {
    testing::TempFolder scratch;
    testing::writeBytes(scratch.path() / "blocker", "x");
    // The second path has a plain file as its parent, so creating it fails one level higher.
    for (const fs::path& wanted : {scratch.path() / "blocker", scratch.path() / "blocker" / "sub"}) {
        SCOPED_TRACE(wanted.string());
        try {
            DataFolder::open({wanted.string(), "", ""});
            FAIL() << "expected DataFolderError";
        } catch (const DataFolderError& error) {
            EXPECT_NE(std::string(error.what()).find(wanted.string()), std::string::npos) << error.what();
        }
    }
}

TEST(DataFolder, EnvironmentSuppliesXdgAndHome) {
    const char* savedXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer from getenv; afterwards that pointer is
    // only compared with null, which tells unset from empty.
    const std::string xdgBackup = savedXdg != nullptr ? savedXdg : "";
    setenv("XDG_DATA_HOME", "/from/env", 1);
    const DataFolderSources sources = DataFolderSources::fromEnvironment("");
    EXPECT_EQ(DataFolder::resolve(sources), fs::path("/from/env/tumbleway"));
    EXPECT_EQ(DataFolderSources::fromEnvironment("/cli").overrideFolder, "/cli");
    if (savedXdg != nullptr) {
        setenv("XDG_DATA_HOME", xdgBackup.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
}  // namespace engine
