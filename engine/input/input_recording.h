#pragma once
// InputRecording: what a run needs to be played again (the content's fingerprint, the scene,
// the seed, named launch options and settings) and, per frame, the frame time and the input the
// frame saw, delta-coded (a frame like the one before costs one byte). Saved as one binary file
// that ends with a checksum, so that damage is found before anything is played.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A recording that cannot be played: the message says why (damaged, another format version,
// other content), in one line.
class RecordingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct InputRecording {
    // Raised whenever the frames or the header change meaning; older files are refused.
    static constexpr std::uint16_t kFormatVersion = 2;
    // Days of busy frames; anything larger is not one of ours.
    static constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 30;

    using Named = std::vector<std::pair<std::string, std::string>>;

    std::uint64_t contentHash = 0;
    std::string scene;
    std::uint32_t seed = 0;
    Named options;   // how the run was launched (autopilot, daily date, ...)
    Named settings;  // the stored settings that change play, as they were at the start
    Named state;     // what the game keeps across runs and the run starts from (one run's recording)
    std::uint64_t frameCount = 0;
    std::vector<std::uint8_t> frames;  // the coded frames (see InputRecorder)
    std::vector<std::uint8_t> track;   // where the ball went, coded by the game (one run's recording)

    // The value of a named option or setting; empty when not recorded.
    static std::string valueOf(const Named& named, const std::string& name);

    // Writes the file at once (through a temporary beside it, so a crash leaves no half file).
    void save(const std::filesystem::path& file) const;
    // Reads and checks a file; throws RecordingError for a missing, damaged or foreign file.
    static InputRecording load(const std::filesystem::path& file);
    // The same from bytes already read.
    static InputRecording fromBytes(const std::vector<std::uint8_t>& bytes);
    std::vector<std::uint8_t> toBytes() const;
};

}  // namespace engine
