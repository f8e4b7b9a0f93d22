#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace {

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

Outcome runProgram(const std::string& arguments, const std::string& environment = "") {
    const std::string command = environment + " " TUMBLEWAY_EXECUTABLE " " + arguments + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return outcome;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) outcome.output.append(buffer, n);
    const int status = pclose(pipe);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::filesystem::path freshFolder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("tumbleway_program_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

TEST(Program, HeadlessRunPrintsOneStatsLine) {
    const auto data = freshFolder("data");
    Outcome run = runProgram("--headless --steps 100 --stats --data-dir " + data.string());
    ASSERT_EQ(run.status, 0) << run.output;
    std::string output = run.output;
    while (!output.empty() && output.back() == '\n') output.pop_back();
    const auto stats = nlohmann::json::parse(output.substr(output.find_last_of('\n') + 1));
    EXPECT_EQ(stats["steps"], 100);
    for (const char* key : {"frames", "game_seconds", "objects_alive_max", "objects_alive_final", "step_us_p50",
                            "step_us_p99", "step_us_max", "rss_peak_kb"})
        EXPECT_TRUE(stats.contains(key)) << key;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

TEST(Program, ArgumentsAndContentFaultsGiveTheirExitStatus) {
    EXPECT_EQ(runProgram("--help").status, 0);
    Outcome version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("tumbleway"), std::string::npos);

    Outcome unknown = runProgram("--jump-higher");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.output.find("--jump-higher"), std::string::npos);
    EXPECT_EQ(std::count(unknown.output.begin(), unknown.output.end(), '\n'), 1);

    // The ad profiles are those of the settings file.
    Outcome profile = runProgram("--headless --steps 1 --ads often");
    EXPECT_EQ(profile.status, 2);
    EXPECT_NE(profile.output.find("often"), std::string::npos) << profile.output;
    EXPECT_NE(profile.output.find("flaky"), std::string::npos) << profile.output;

    const auto content = freshFolder("content");
    std::ofstream(content / "project.json") << R"({"scenes": ["Start"], "layers": {"40": "Far"}})";
    Outcome broken = runProgram("--headless --steps 1", "TUMBLEWAY_CONTENT_DIRS=" + content.string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("project.json: /layers/40"), std::string::npos) << broken.output;
    EXPECT_EQ(std::count(broken.output.begin(), broken.output.end(), '\n'), 1) << broken.output;
}

}  // namespace
