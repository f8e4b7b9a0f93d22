// Recorded runs played again by the program: the golden recordings of tests/data/replays end as
// they were recorded, a fresh recording replays to the same figures and run log, windowed too,
// and recordings the game cannot play are refused with one line and exit status 2.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/byte_codec.h"
#include "program_runner.h"

namespace {

using program_test::lastLineAsJson;
using program_test::Outcome;
using program_test::runProgram;

const std::filesystem::path kReplays = std::filesystem::path(TUMBLEWAY_TEST_DATA) / "replays";

std::filesystem::path scratch(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("tumbleway_replay_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The --stats figures that describe the run, not the machine that played it (times, memory, and
// allocations: recording and feeding a replay allocate differently).
// The figures of the run itself: those that time the machine, weigh its memory or count what it
// drew (a window's draws, programs and frame rate; a headless run has none of them) are left out.
nlohmann::json runFigures(nlohmann::json stats) {
    static const std::set<std::string> drawingFigures = {"fps", "draws_per_frame", "triangles_per_frame", "programs",
                                                         "cpu_ms_per_frame", "main_cpu_ms_per_frame", "rss_peak_kb",
                                                         "heap_mb_after_warm_up", "heap_mb_end",
                                                         "objects_alive_after_warm_up"};
    for (auto it = stats.begin(); it != stats.end();)
        if (it.key().starts_with("step_us") || it.key().starts_with("frame_ms") || it.key().starts_with("frames_over") ||
            it.key().starts_with("allocs") || drawingFigures.count(it.key()))
            it = stats.erase(it);
        else
            ++it;
    return stats;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

class GoldenReplay : public testing::TestWithParam<const char*> {};

TEST_P(GoldenReplay, EndsAsRecorded) {
    const std::string name = GetParam();
    std::ifstream expectedFile(kReplays / (name + ".expected.json"));
    const nlohmann::json expected = nlohmann::json::parse(expectedFile);
    const Outcome run = runProgram("--headless --stats --replay " + (kReplays / (name + ".replay")).string());
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json figures = runFigures(lastLineAsJson(run.output));
    // Score, gems, segments, falls and where: all of it, as recorded.
    EXPECT_EQ(figures, expected) << figures.dump(1);
}

INSTANTIATE_TEST_SUITE_P(Recordings, GoldenReplay, testing::Values("meadow", "desert", "winter", "storm", "hazards", "tilt"));

TEST(Replay, AFreshRecordingReplaysToTheSameFiguresAndRunLogHeadlessAndWindowed) {
    const auto folder = scratch("fresh");
    // From the menu, by taps and keys, through a fall and a retry: no seed given, so the run's own.
    const auto script = folder / "script.json";
    std::ofstream(script) << R"([{"at": 0.5, "tap": "Play"}, {"at": 2.5, "keyDown": "Up"}, {"at": 4.0, "keyDown": "Left"},
        {"at": 4.6, "keyUp": "Left"}, {"at": 5.0, "key": "Space"}, {"at": 9.0, "keyUp": "Up"}, {"at": 14.0, "key": "Return"},
        {"at": 15.0, "keyDown": "Up"}])";
    const auto recording = folder / "run.replay";
    const Outcome original = runProgram("--headless --stats --steps 1200 --input " + script.string() + " --data-dir " +
                                        (folder / "data").string() + " --record " + recording.string() +
                                        " --stats-file " + (folder / "original.jsonl").string());
    ASSERT_EQ(original.status, 0) << original.output;
    const nlohmann::json recorded = runFigures(lastLineAsJson(original.output));
    ASSERT_GT(recorded.value("segments_built", 0), 3) << recorded.dump();

    // Windowed: drawn into an offscreen window, as --screenshot does (no display needed); the
    // recording ends before the frames would.
    const std::string windowed = "--screenshot " + (folder / "never.png").string() + " --frames 1000000";
    // The data folder keeps the session's recording as well, the same bytes.
    EXPECT_EQ(readBytes(folder / "data" / "replays" / "last.replay"), readBytes(recording));
    for (const std::string& how : {std::string("--headless"), windowed}) {
        const auto log = folder / (how == windowed ? "windowed.jsonl" : "headless.jsonl");
        const Outcome again = runProgram(how + " --stats --replay " + recording.string() + " --stats-file " +
                                         log.string());
        ASSERT_EQ(again.status, 0) << how << again.output;
        EXPECT_EQ(runFigures(lastLineAsJson(again.output)), recorded) << how;
        const auto lines = readBytes(log);
        EXPECT_EQ(lines, readBytes(folder / "original.jsonl")) << how;
    }
}

TEST(Replay, RecordingsTheGameCannotPlayAreRefusedWithOneLineSayingWhich) {
    const auto folder = scratch("refused");
    const std::vector<std::uint8_t> good = readBytes(kReplays / "meadow.replay");
    ASSERT_GT(good.size(), 64u);
    // Another content's fingerprint (after the 8-byte mark and the 2-byte version), checksum mended.
    std::vector<std::uint8_t> otherContent = good;
    otherContent[12] ^= 0x5a;
    otherContent.resize(otherContent.size() - 8);
    const std::uint64_t sum = engine::fnv1a64(otherContent);
    engine::ByteWriter(otherContent).u64(sum);
    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 3));
    std::vector<std::uint8_t> otherVersion = good;
    otherVersion[8] = 7;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* says;
    };
    const Case cases[] = {
        {"other_content", otherContent, "made with other content"},
        {"cut", cut, "damaged"},
        {"other_version", otherVersion, "recording format 7"},
        {"not_one", {'{', '}', '\n'}, "not a recording"},
    };
    for (const Case& c : cases) {
        const auto file = folder / c.name;
        writeBytes(file, c.bytes);
        const Outcome run = runProgram("--headless --replay " + file.string());
        EXPECT_EQ(run.status, 2) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("tumbleway: cannot replay " + file.string() + ": "), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.name << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.name << ": " << run.output;
    }
    const Outcome device = runProgram("--headless --replay /dev/zero");
    EXPECT_EQ(device.status, 2) << device.output;
    EXPECT_NE(device.output.find("not a plain file"), std::string::npos) << device.output;
    const Outcome missing = runProgram("--headless --replay " + (folder / "none").string());
    EXPECT_EQ(missing.status, 2) << missing.output;
    EXPECT_NE(missing.output.find("cannot read"), std::string::npos) << missing.output;
}

}  // namespace
