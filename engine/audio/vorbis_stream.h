#pragma once
// VorbisStream: an Ogg Vorbis file decoded a little at a time, so that a track of minutes never
// sits in memory whole. Opening reads the headers only.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace engine {

class VorbisStream {
public:
    // Opens the file and reads its headers; throws AudioError naming the file when it is missing
    // or is not an Ogg Vorbis stream of one or two channels.
    explicit VorbisStream(const std::filesystem::path& file);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // Sample frames in the whole stream.
    std::size_t frames() const { return frames_; }

    // Decodes up to out.size() / channels() frames of interleaved 16-bit samples at the current
    // position and returns how many frames it wrote: 0 at the end of the stream. A damaged
    // stretch is skipped; a stream that cannot be read on ends early, as silence.
    std::size_t read(std::span<std::int16_t> out);
    // Moves the position to `frame` (clamped into the stream); false when the file cannot seek
    // there, and the position is then at the end.
    bool seek(std::size_t frame);

private:
    struct File;
    std::unique_ptr<File> file_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    bool ended_ = false;
};

}  // namespace engine
