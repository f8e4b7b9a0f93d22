#pragma once
// KeptRuns: the runs the game keeps in the data folder's replays/ folder: the last run of each
// background (<Scene>-last.replay), its best run (<Scene>-best.replay) and the best run of each
// day's daily course (daily-YYYY-MM-DD-best.replay). Files are written away from the frame,
// each through a temporary beside it; a file that cannot be written, or a kept file that cannot
// be read, is one line on standard error and changes nothing else.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/task_worker.h"
#include "engine/input/input_recording.h"
#include "game/core/ball_track.h"
#include "game/core/daily_course.h"

namespace game {

class KeptRuns {
public:
    // `folder` is the replays folder; empty: nothing is kept (a session that saves nothing).
    // Kept runs made with content other than `contentHash` are not used.
    KeptRuns(std::filesystem::path folder, std::uint64_t contentHash);
    ~KeptRuns();
    KeptRuns(const KeptRuns&) = delete;
    KeptRuns& operator=(const KeptRuns&) = delete;

    static std::string lastName(const std::string& scene);
    static std::string bestName(const std::string& scene, const std::optional<CalendarDay>& daily);
    // The score a run recording ended with (kept in its options), or nullopt.
    static std::optional<float> scoreOf(const engine::InputRecording& run);

    // The ball's track in the best run kept for the scene (the day's for a daily course), or none.
    std::shared_ptr<const BallTrack> bestTrack(const std::string& scene, const std::optional<CalendarDay>& daily);
    // A finished run of `scene`: kept as the last run, and as the best when it beats the best.
    void keep(std::shared_ptr<const engine::InputRecording> run, std::shared_ptr<const BallTrack> track,
              const std::optional<CalendarDay>& daily);
    // Returns once every file asked for is written.
    void finishWriting();

private:
    struct Best {
        float score = 0.0f;
        std::shared_ptr<const BallTrack> track;
    };
    const Best& best(const std::string& name);
    void write(std::shared_ptr<const engine::InputRecording> run, const std::string& name);

    std::filesystem::path folder_;
    std::uint64_t contentHash_;
    std::map<std::string, Best> bests_;  // by file name, as read or written this session
    std::unique_ptr<engine::TaskWorker> worker_;  // last: it stops before the rest goes
};

}  // namespace game
