// The run log: where it lives, how many are kept, and that standard error lands in it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "engine/platform/log_file.h"

namespace {

namespace fs = std::filesystem;
using engine::LogFile;

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LogFile, FolderFollowsTheStateHome) {
    EXPECT_EQ(LogFile::folderFor({"/state", "/home/p"}), fs::path("/state/tumbleway"));
    EXPECT_EQ(LogFile::folderFor({"relative", "/home/p"}), fs::path("/home/p/.local/state/tumbleway"));
    EXPECT_EQ(LogFile::folderFor({"", "/home/p"}), fs::path("/home/p/.local/state/tumbleway"));
    EXPECT_TRUE(LogFile::folderFor({"", ""}).empty());
    std::string error;
    EXPECT_EQ(LogFile::start({}, LogFile::kKeptRuns, &error), nullptr);
    EXPECT_FALSE(error.empty());
}

TEST(LogFile, HoldsWhatStandardErrorSaysAndKeepsTheLastRuns) {
    const fs::path folder = fs::temp_directory_path() / ("tumbleway_logs_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    // Older runs, and a file that is not a log and must stay.
    for (const char* old : {"tumbleway-20200101-000000-1.log", "tumbleway-20200101-000001-2.log",
                            "tumbleway-20200101-000002-3.log"})
        std::ofstream(folder / old) << "old";
    std::ofstream(folder / "notes.txt") << "mine";

    fs::path path;
    {
        std::string error;
        const auto log = LogFile::start(folder, 3, &error);
        ASSERT_NE(log, nullptr) << error;
        path = log->path();
        log->line("content: /somewhere");
        std::fprintf(stderr, "tumbleway: a warning from C\n");
        std::cerr << "tumbleway: a warning from C++" << std::endl;
    }
    const std::string text = contents(path);
    EXPECT_NE(text.find("content: /somewhere"), std::string::npos) << text;
    EXPECT_NE(text.find("a warning from C\n"), std::string::npos) << text;
    EXPECT_NE(text.find("a warning from C++"), std::string::npos) << text;
    EXPECT_FALSE(fs::exists(folder / "tumbleway-20200101-000000-1.log"));
    EXPECT_TRUE(fs::exists(folder / "tumbleway-20200101-000001-2.log"));  // two old and the new one: three
    EXPECT_TRUE(fs::exists(folder / "tumbleway-20200101-000002-3.log"));
    EXPECT_TRUE(fs::exists(folder / "notes.txt"));
    // Standard error is itself again afterwards: this line reaches no log.
    std::fprintf(stderr, "after the log\n");
    EXPECT_EQ(contents(path).find("after the log"), std::string::npos);
    fs::remove_all(folder);
}

}  // namespace
