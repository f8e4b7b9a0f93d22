/*
 * Builds clips along two paths. WAV bytes are decoded at once and the samples stay in memory,
 * while an Ogg Vorbis file is opened just long enough to learn its format and length, and only its
 * path is kept. Both constructors run the same format check before working out the length, and
 * both draw their serial from one shared counter. decodeAll() joins the paths again by returning
 * PCM for either kind.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <optional>

#include "engine/audio/audio_error.h"
#include "engine/audio/vorbis_stream.h"
#include "engine/core/file_system.h"

namespace engine {
namespace {
// Atomic, so clips made on different threads still get distinct serials. Counting from 1 leaves 0
// free, which the OpenAL backend stores for a source with no clip.
std::atomic<std::uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, PcmSound sound)
    : name_(std::move(name)),
      sound_(std::move(sound)),
      sampleRate_(sound_.sampleRate),
      channels_(sound_.channels),
      frames_(sound_.frames()),
      serial_(nextSerial++) {
    // Has to precede the division below, which a sample rate of 0 would turn into an infinite
    // length.
    checkFormat();
    sound_.samples.resize(frames_ * static_cast<std::size_t>(channels_));
    length_ = static_cast<double>(frames_) / sampleRate_;
}

AudioClip::AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels, std::size_t frames)
    : name_(std::move(name)),
      streamFile_(std::move(file)),
      sampleRate_(sampleRate),
      channels_(channels),
      frames_(frames),
      serial_(nextSerial++) {
    checkFormat();
    length_ = static_cast<double>(frames_) / sampleRate_;
}

void AudioClip::checkFormat() const {
    if (sampleRate_ <= 0 || (channels_ != 1 && channels_ != 2) || frames_ == 0)
        throw AudioError(name_ + ": a clip needs a positive sample rate, 1 or 2 channels and samples");
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes) {
    PcmSound sound = decodeWav(bytes, name);
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

std::shared_ptr<AudioClip> AudioClip::openStream(const std::filesystem::path& file, std::string name) {
    const VorbisStream stream(file);
    // make_shared cannot reach the private streaming constructor, hence the plain new.
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), file, stream.sampleRate(), stream.channels(), stream.frames()));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string name) {
    if (file.extension() == ".ogg") return openStream(file, std::move(name));
    const std::optional<std::string> read = FileSystem::read(file);
    if (!read) throw AudioError(file.string() + ": cannot read the sound file");
    const std::vector<std::uint8_t> bytes(read->begin(), read->end());
    PcmSound sound = decodeWav(bytes, file.string());
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

PcmSound AudioClip::decodeAll() const {
    if (!streamed()) return sound_;
    VorbisStream stream(streamFile_);
    PcmSound sound{sampleRate_, channels_, std::vector<std::int16_t>(frames_ * static_cast<std::size_t>(channels_))};
    std::size_t frames = 0;
    const auto stride = static_cast<std::size_t>(channels_);
    while (frames < frames_) {
        // The result counts frames but the span counts samples: after 1000 stereo frames the next
        // read writes from sample 2000.
        const std::size_t got = stream.read(std::span(sound.samples).subspan(frames * stride));
        if (got == 0) break;
        frames += got;
    }
    sound.samples.resize(frames * stride);  // a damaged file ends early
    return sound;
}

}  // namespace engine
