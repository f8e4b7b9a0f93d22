#pragma once
// AudioClip: a sound shared by every source that plays it: either held in memory as 16-bit PCM
// (effects, from WAV) or streamed from its Ogg Vorbis file while it plays (music), so that
// minutes of music never sit in memory decoded.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/wav_file.h"

namespace engine {

class AudioClip {
public:
    // Takes the samples as they are; throws AudioError when they are empty or the format is odd.
    AudioClip(std::string name, PcmSound sound);

    // Decodes WAV bytes; `name` is the content name used in messages and debug dumps.
    static std::shared_ptr<AudioClip> fromWav(std::string name, std::span<const std::uint8_t> bytes);
    // Reads a sound file: a WAV file whole, an Ogg Vorbis file (".ogg") only as far as its
    // headers, to be streamed. Throws AudioError naming the file when it is missing or unreadable.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string name);
    // A clip streamed from an Ogg Vorbis file; reads the headers only.
    static std::shared_ptr<AudioClip> openStream(const std::filesystem::path& file, std::string name);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    // Length in seconds at pitch 1.
    double length() const { return length_; }
    // True when the samples stay in the file (streamFile()) and samples() is empty.
    bool streamed() const { return !streamFile_.empty(); }
    const std::filesystem::path& streamFile() const { return streamFile_; }
    // The samples of a clip held in memory; empty for a streamed one.
    const std::vector<std::int16_t>& samples() const { return sound_.samples; }
    // Every sample, decoded from the file for a streamed clip (for measuring; playing streams).
    PcmSound decodeAll() const;
    // Unique for the process's lifetime: lets a device keep one buffer per clip.
    std::uint64_t serial() const { return serial_; }

private:
    AudioClip(std::string name, std::filesystem::path file, int sampleRate, int channels, std::size_t frames);
    void checkFormat() const;

    std::string name_;
    PcmSound sound_;
    std::filesystem::path streamFile_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    double length_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
