/*
 * Keeps finished runs as replay files and hands out the best run's track. Best runs are read from
 * disk on first request and then answered from a map in memory, which keep() updates as soon as a
 * better run arrives. Saving is posted to a worker, so callers do not wait for the disk unless
 * they call finishWriting() or destroy the object.
 */
#include "game/core/kept_runs.h"

#include <cstdio>
#include <cstdlib>

#include "game/core/ball_track_codec.h"
#include "game/core/progress.h"
#include "game/core/recorded_number.h"

namespace game {

namespace {

// A scene name is a plain file name part: one that could step out of the folder keeps nothing.
bool isPlainName(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

KeptRuns::KeptRuns(std::filesystem::path folder, std::uint64_t contentHash)
    : folder_(std::move(folder)), contentHash_(contentHash), worker_(engine::TaskWorker::create()) {}

KeptRuns::~KeptRuns() {
    // Waits for the posted saves before stopping the worker, so the last run of a session still
    // reaches the disk.
    finishWriting();
    worker_->stop();
}

std::string KeptRuns::lastName(const std::string& scene) { return scene + "-last.replay"; }

std::string KeptRuns::bestName(const std::string& scene, const std::optional<CalendarDay>& daily) {
    // A daily best is named by its day alone, so the scene plays no part in it.
    return daily ? "daily-" + calendarDayText(*daily) + "-best.replay" : scene + "-best.replay";
}

std::optional<float> KeptRuns::scoreOf(const engine::InputRecording& run) {
    const std::string text = engine::InputRecording::valueOf(run.options, "score");
    const std::optional<double> score = readExactNumber(text);
    // Written as a negated comparison so that NaN is refused along with negative scores.
    if (!score || !(*score >= 0.0) || *score > Progress::kMaxStoredScore) return std::nullopt;
    return static_cast<float>(*score);
}

// Looks the name up in memory first. A missing or unusable file is remembered as an empty Best, so
// it is read, and complained about, only once. The returned reference stays valid when other names
// are added, as map entries do not move.
const KeptRuns::Best& KeptRuns::best(const std::string& name) {
    auto found = bests_.find(name);
    if (found != bests_.end()) return found->second;
    Best best;
    const std::filesystem::path file = folder_ / name;
    std::error_code error;
    // The error_code overload does not throw; a folder that cannot be examined counts as holding
    // no file.
    if (!folder_.empty() && std::filesystem::exists(file, error)) {
        try {
            const engine::InputRecording run = engine::InputRecording::load(file);
            if (run.contentHash != contentHash_) throw engine::RecordingError("made with other content");
            const std::optional<float> score = scoreOf(run);
            std::optional<BallTrack> track = decodeBallTrack(run.track);
            if (!score || !track) throw engine::RecordingError("damaged (no score or track)");
            // Score and track are set only after both have been read, so a null track marks an
            // entry loaded without a usable best.
            best.score = *score;
            best.track = std::make_shared<const BallTrack>(std::move(*track));
        } catch (const engine::RecordingError& failure) {
            std::fprintf(stderr, "tumbleway: the kept run %s is ignored: %s\n", file.string().c_str(), failure.what());
        }
    }
    return bests_.emplace(name, std::move(best)).first->second;
}

std::shared_ptr<const BallTrack> KeptRuns::bestTrack(const std::string& scene, const std::optional<CalendarDay>& daily) {
    if (folder_.empty() || !isPlainName(scene)) return nullptr;
    return best(bestName(scene, daily)).track;
}

void KeptRuns::keep(std::shared_ptr<const engine::InputRecording> run, std::shared_ptr<const BallTrack> track,
                    const std::optional<CalendarDay>& daily) {
    if (folder_.empty() || !run || !isPlainName(run->scene)) return;
    // The last run is saved whatever its score. The pointer is copied here because the run is
    // still needed below.
    write(run, lastName(run->scene));
    const std::string name = bestName(run->scene, daily);
    const float score = scoreOf(*run).value_or(0.0f);
    // Must come before the new best is written: this loads any older file into memory, so the
    // comparison is with the earlier best and that file is not read again.
    const Best& kept = best(name);
    // A tie keeps the older run: 120 against a kept 120 changes nothing. With no kept track even a
    // score of 0 becomes the best.
    if (kept.track && score <= kept.score) return;
    // Replaces the entry that kept refers to, so the next bestTrack() call sees the new track even
    // while its file is still being written.
    bests_[name] = Best{score, std::move(track)};
    write(std::move(run), name);
}

void KeptRuns::write(std::shared_ptr<const engine::InputRecording> run, const std::string& name) {
    // The task owns copies of the folder and name and shares the run, so it touches no member from
    // the worker's thread.
    worker_->post([run = std::move(run), folder = folder_, name] {
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        try {
            // Thrown into the handler just below, so a folder failure and a save failure are
            // reported alike and neither leaves the task.
            if (error) throw engine::RecordingError("cannot make " + folder.string() + ": " + error.message());
            run->save(folder / name);
        } catch (const engine::RecordingError& failure) {
            std::fprintf(stderr, "tumbleway: a run is not kept: %s\n", failure.what());
        }
    });
}

void KeptRuns::finishWriting() { worker_->finishPosted(); }

}  // namespace game
