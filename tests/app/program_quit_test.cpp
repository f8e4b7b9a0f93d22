// How the program ends: signals in the middle of a run, no display, a data folder that cannot
// be written.
#include <gtest/gtest.h>

#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/preference_store.h"
#include "program_runner.h"

// POSIX leaves this declaration to the program; RunningProgram copies the child's environment from
// it.
extern char** environ;

namespace {

// The folder has to exist before the program starts, because the spawn opens output.txt inside it.
// Emptying it first keeps files of an earlier process with the same id out of the checks.
std::filesystem::path freshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("tumbleway_quit_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The program started with arguments, its output (both streams) going to a file.
class RunningProgram {
public:
    // Returns as soon as the child is started, unlike runProgram, which blocks until the end; that
    // is what lets a test send a signal mid-run. The arguments reach the program as they are, with
    // no shell to split or expand them. Variables named in `unset` are left out of the child's
    // environment only.
    RunningProgram(const std::vector<std::string>& arguments, const std::filesystem::path& output,
                   const std::vector<std::string>& unset = {})
        : output_(output) {
        std::vector<std::string> words = {TUMBLEWAY_EXECUTABLE};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // argv points into the strings of `words`, so the list must be complete by now: growing it
        // later could move the strings and leave dangling pointers. The environment below is built
        // in the same two passes for the same reason.
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string text = *entry;
            bool drop = false;
            // The match must begin the entry and include the equals sign: "DISPLAY" drops
            // "DISPLAY=:0" but keeps "WAYLAND_DISPLAY=wayland-0".
            for (const std::string& name : unset) drop = drop || text.rfind(name + "=", 0) == 0;
            if (!drop) environment.push_back(text);
        }
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Must follow the open: descriptor 2 becomes a copy of 1 as it is at that moment. The
        // other way round, errors would go to the test's own output. Sharing one open file also
        // shares the write position, so the streams do not overwrite each other.
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        EXPECT_EQ(posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    // Covers a test that left early through an ASSERT and a wait() that ran out of time: the child
    // is killed, then reaped so that no zombie stays behind.
    ~RunningProgram() {
        if (pid_ > 0 && !finished_) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    void signal(int number) { ::kill(pid_, number); }
    // Exit status, or -1 when it ended by a signal or did not end within the limit.
    int wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
        const auto giveUp = std::chrono::steady_clock::now() + limit;
        int status = 0;
        // With WNOHANG, waitpid gives 0 while the child still runs, so the loop can watch the
        // limit between naps of 10 ms. Giving up leaves finished_ false, and the destructor then
        // kills the child.
        while (::waitpid(pid_, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > giveUp) return -1;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        finished_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Reads the file anew on each call; the text is complete only once wait() has seen the child
    // end.
    std::string output() const {
        std::ifstream in(output_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path output_;
    pid_t pid_ = -1;
    // Set once the child is reaped. From then on the system may give its id to another process, so
    // the destructor must not signal it.
    bool finished_ = false;
};

using program_test::lastLineAsJson;

TEST(ProgramQuit, ASignalMidRunBanksTheRunAndStillPrintsTheStats) {
    for (int number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        const auto data = freshFolder("signal" + std::to_string(number));
        RunningProgram program({"--headless", "--scene", "Meadow", "--stats", "--data-dir", data.string()}, data / "output.txt");
        // The settings are stored when the game scene has loaded; then the run goes on a little.
        {
            // The store is opened here while the program is using the same folder, and the block
            // closes it before the signal is sent. Running out of time does not fail the test by
            // itself; the checks after the signal judge the run.
            engine::PreferenceStore watch(data);
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!watch.hasKey("SFXVolume") && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        program.signal(number);
        // Status 0 shows that the program handled the signal and left normally; had the signal
        // killed it, wait() would give -1.
        ASSERT_EQ(program.wait(), 0) << program.output();
        const nlohmann::json stats = lastLineAsJson(program.output());
        ASSERT_TRUE(stats.is_object()) << program.output();
        // The run in progress was counted and its score banked as the best.
        EXPECT_GE(stats.value("runs", 0), 1) << program.output();
        engine::PreferenceStore store(data);
        // The defaults differ on purpose: with both figures missing, -1 and -2 are further apart
        // than 0.01 and the check fails.
        EXPECT_NEAR(store.getFloat("BestScore", -1.0f), stats.value("score_best", -2.0), 0.01) << program.output();
        std::filesystem::remove_all(data);
    }
}

TEST(ProgramQuit, AWindowWithoutADisplayIsOneLineAndStatus1) {
    const auto data = freshFolder("display");
    // SDL_VIDEODRIVER goes too, since an inherited value could select a driver that needs no
    // display.
    RunningProgram program({"--steps", "5", "--mute", "--data-dir", data.string()}, data / "output.txt",
                           {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    EXPECT_EQ(program.wait(), 1);
    // Compares the whole output, so any extra line from either stream fails the test.
    EXPECT_EQ(program.output(), "tumbleway: no display: set DISPLAY, or use --headless\n");
    std::filesystem::remove_all(data);
}

TEST(ProgramQuit, AFolderThatCannotBeWrittenPlaysWithoutSaving) {
    // This folder only holds the captured output; the program is given /proc/self for its data.
    const auto data = freshFolder("readonly");
    // Nothing can be created under /proc, not even by root.
    RunningProgram program({"--headless", "--steps", "50", "--data-dir", "/proc/self"}, data / "output.txt");
    EXPECT_EQ(program.wait(), 0) << program.output();
    const std::string output = program.output();
    EXPECT_NE(output.find("cannot save progress in /proc/self: "), std::string::npos) << output;
    EXPECT_NE(output.find("--data-dir"), std::string::npos) << output;
    // Said once; nothing else (the leaderboard) tries the folder again.
    std::size_t mentions = 0;
    for (std::size_t at = output.find("/proc/self"); at != std::string::npos; at = output.find("/proc/self", at + 1)) ++mentions;
    EXPECT_EQ(mentions, 1u) << output;
    std::filesystem::remove_all(data);
}

TEST(ProgramQuit, AScreenshotThatCannotBeWrittenIsAFailure) {
    const auto data = freshFolder("screenshot");
    // /dev/full can be opened, but every write to it fails for lack of space. The fault therefore
    // appears when the picture is written, not when the path is looked up.
    RunningProgram program({"--screenshot", "/dev/full", "--frames", "2", "--mute", "--data-dir", data.string()},
                           data / "output.txt");
    EXPECT_EQ(program.wait(), 2) << program.output();  // as any output the command line names
    EXPECT_NE(program.output().find("cannot write the screenshot /dev/full"), std::string::npos) << program.output();
    std::filesystem::remove_all(data);
}

}  // namespace
