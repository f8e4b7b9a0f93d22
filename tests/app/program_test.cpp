/*
 * Starts the built program as a separate process and judges it from outside, by its exit status,
 * its output and the files it leaves behind. Most tests go through runProgram, which joins both
 * output streams, so a check for a single line covers errors as well. Faults in the command line
 * are expected to give status 2 and faults in the content status 1. The seeded tests play whole
 * runs and compare their figures and run logs, while the last test copies the program elsewhere
 * and reads the log it writes there. Files go into scratch folders named after the test's purpose
 * and the process id.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "program_runner.h"

namespace {

using program_test::lastLineAsJson;
using program_test::Outcome;
using program_test::runProgram;

// Anything already under this name is deleted first. Process ids are reused, and an old database
// or run log would otherwise be read as the result of this run.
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
    const auto stats = lastLineAsJson(run.output);
    EXPECT_EQ(stats["steps"], 100);
    // Timings and memory use differ between machines, so only the presence of these figures is
    // checked; the step count above is fixed by the command line.
    for (const char* key : {"frames", "game_seconds", "objects_alive_max", "objects_alive_final", "step_us_p50",
                            "step_us_p99", "step_us_max", "rss_peak_kb"})
        EXPECT_TRUE(stats.contains(key)) << key;
    EXPECT_TRUE(std::filesystem::exists(data / "prefs.sqlite"));
}

TEST(Program, ArgumentsAndContentFaultsGiveTheirExitStatus) {
    EXPECT_EQ(runProgram("--help").status, 0);
    // The unknown option comes first, yet help is still printed with status 0, so parsing must not
    // stop at the first fault.
    Outcome helpWins = runProgram("--bogus --help");
    EXPECT_EQ(helpWins.status, 0) << helpWins.output;
    // rfind with position 0 can match only at the very start, so the usage text has to be the
    // first thing printed.
    EXPECT_EQ(helpWins.output.rfind("usage: tumbleway", 0), 0u) << helpWins.output;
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
    // The message has to repeat the rejected name and also offer a profile that exists, here
    // "flaky".
    EXPECT_NE(profile.output.find("often"), std::string::npos) << profile.output;
    EXPECT_NE(profile.output.find("flaky"), std::string::npos) << profile.output;

    // An output the command line names that cannot be written: exit status 2, before anything is
    // played, and no folder is made on a guess.
    const auto outputs = freshFolder("outputs");
    // The parent folder of the output is absent. The message must name that folder, not the file,
    // and the folder must still be absent afterwards.
    for (const std::string option : {"--screenshot", "--stats-file"}) {
        const auto missing = outputs / "missing" / "out";
        Outcome refused = runProgram("--headless --steps 1 " + option + " " + missing.string() + " --data-dir " +
                                     (outputs / "data").string());
        EXPECT_EQ(refused.status, 2) << option << ": " << refused.output;
        EXPECT_NE(refused.output.find((outputs / "missing").string() + " does not exist"), std::string::npos) << refused.output;
        EXPECT_FALSE(std::filesystem::exists(outputs / "missing")) << option;
    }

    const auto content = freshFolder("content");
    // The file is readable JSON with a fault in one entry, so the program gets past parsing. The
    // message must then give the file and the path of the entry within it, /layers/40.
    std::ofstream(content / "project.json") << R"({"scenes": ["Start"], "layers": {"40": "Far"}})";
    Outcome broken = runProgram("--headless --steps 1", "TUMBLEWAY_CONTENT_DIRS=" + content.string());
    EXPECT_EQ(broken.status, 1);
    EXPECT_NE(broken.output.find("project.json: /layers/40"), std::string::npos) << broken.output;
    EXPECT_EQ(std::count(broken.output.begin(), broken.output.end(), '\n'), 1) << broken.output;
}


// Seeded autopilot runs: the --stats line without the figures that time the machine, and the run log.
struct SeededRun {
    nlohmann::json stats;
    std::vector<nlohmann::json> runs;
};

// Plays 4000 autopilot steps in a folder of its own. `name` keeps two runs of the same seed apart,
// so the second does not start from progress the first one saved.
SeededRun seededRun(const std::string& seed, const std::string& name) {
    const auto folder = freshFolder("seeded_" + name);
    const auto log = folder / "runs.jsonl";
    Outcome run = runProgram("--headless --scene Meadow --autopilot --steps 4000 --stats --seed " + seed + " --data-dir " +
                             (folder / "data").string() + " --stats-file " + log.string());
    EXPECT_EQ(run.status, 0) << run.output;
    SeededRun out;
    out.stats = lastLineAsJson(run.output);
    // These figures vary even between two runs of one seed and would break the comparison of whole
    // stats. Erasing a key that the line lacks does nothing.
    for (const char* timing : {"step_us_p50", "step_us_p99", "step_us_max", "frame_ms_p50", "frame_ms_p99", "frame_ms_max",
                               "frames_over_33ms", "rss_peak_kb", "heap_mb_after_warm_up", "heap_mb_end"})
        out.stats.erase(timing);
    std::ifstream lines(log);
    // Each line of the log is one JSON record. Unlike lastLineAsJson, this parse throws on a
    // malformed line, which fails the test.
    for (std::string line; std::getline(lines, line);) out.runs.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(Program, TheSameSeedPlaysTheSameRunAndAnotherSeedAnotherCourse) {
    const SeededRun first = seededRun("7", "a"), again = seededRun("7", "b"), other = seededRun("8", "c");
    EXPECT_EQ(first.stats, again.stats);
    EXPECT_EQ(first.runs, again.runs);
    // For another seed only the course is compared, since that is what the seed must change.
    EXPECT_NE(first.stats["segments_by_template"], other.stats["segments_by_template"]);

    // Every finished run says where it ended (the run still on at exit is banked without a fall),
    // and the falls add up to the report's table.
    EXPECT_EQ(first.stats["runs"], first.runs.size());
    long long falls = 0, fallen = 0;
    // Counts the falls twice, from the report's table and from the run log. A table of {"A": 2,
    // "B": 1} gives 3 and needs three records whose fell_on is not null.
    for (const auto& [segment, count] : first.stats["deaths_by_segment"].items()) falls += count.get<long long>();
    for (const auto& record : first.runs) fallen += record["fell_on"].is_null() ? 0 : 1;
    EXPECT_EQ(falls, fallen);
    for (const auto& record : first.runs) {
        for (const char* key : {"score", "gems", "segments"}) EXPECT_TRUE(record.contains(key)) << key;
        // A run that ended without a fall has no segment to look up, and need not carry the two
        // keys checked next.
        if (record["fell_on"].is_null()) continue;
        for (const char* key : {"difficulty", "generator"}) EXPECT_TRUE(record.contains(key)) << key;
        // StartPlatform is accepted by name because the table of built segments need not list it.
        EXPECT_TRUE(first.stats["segments_by_template"].contains(record["fell_on"]) || record["fell_on"] == "StartPlatform")
            << record.dump();
    }

    // Seeds outside 32 unsigned bits are refused, not wrapped: 4294967296 is 2^32, one above the
    // largest value, and would otherwise turn into 0.
    EXPECT_EQ(runProgram("--seed -1").status, 2);
    EXPECT_EQ(runProgram("--seed 4294967296").status, 2);
}

TEST(Program, AMovedBuildFindsItsContentAndLogsWhereItCameFrom) {
    // The program and its content folder, copied elsewhere as a moved build or a package would be.
    const auto moved = freshFolder("moved");
    const std::filesystem::path program = TUMBLEWAY_EXECUTABLE;
    std::filesystem::copy_file(program, moved / "tumbleway");
    // Without the recursive option, the copy would leave out the contents of subfolders.
    std::filesystem::copy(program.parent_path() / "content", moved / "content",
                          std::filesystem::copy_options::recursive);
    // Sends the program's log into the scratch folder, where the test can find it apart from the
    // logs of other runs.
    const std::string environment = "XDG_STATE_HOME=" + (moved / "state").string();
    // The command is put together here because runProgram always starts the executable in its
    // build folder, which has content beside it.
    const std::string command = environment + " " + (moved / "tumbleway").string() +
                                " --headless --steps 20 --data-dir " + (moved / "data").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::filesystem::path log;
    // Keeps the last entry listed. The folder is new, so whatever is found was written by this
    // run.
    for (const auto& entry : std::filesystem::directory_iterator(moved / "state" / "tumbleway")) log = entry.path();
    ASSERT_FALSE(log.empty()) << "no log written";
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The line end belongs to the search: it makes the logged path stop exactly at the copied
    // folder, so a longer path does not pass.
    EXPECT_NE(text.find("content: " + (moved / "content").string() + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("data: " + (moved / "data").string()), std::string::npos) << text;
    for (const char* line : {"log: ", "renderer: ", "audio: "}) EXPECT_NE(text.find(line), std::string::npos) << line;

    // No content where it is pointed at: one line naming the place, exit status 1.
    Outcome missing = runProgram("--headless --steps 1", "TUMBLEWAY_CONTENT=" + (moved / "nothing").string());
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find((moved / "nothing").string()), std::string::npos) << missing.output;
    EXPECT_EQ(std::count(missing.output.begin(), missing.output.end(), '\n'), 1) << missing.output;
    std::filesystem::remove_all(moved);
}

}  // namespace
