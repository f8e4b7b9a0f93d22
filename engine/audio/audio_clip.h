#pragma once
// AudioClip: a sound held in memory as 16-bit PCM, shared by every source that plays it.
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
    // Reads a WAV file; throws AudioError naming the file when it is missing or unreadable.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& file, std::string name);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sound_.sampleRate; }
    int channels() const { return sound_.channels; }
    std::size_t frames() const { return sound_.frames(); }
    // Length in seconds at pitch 1.
    double length() const { return length_; }
    const std::vector<std::int16_t>& samples() const { return sound_.samples; }
    // Unique for the process's lifetime: lets a device keep one buffer per clip.
    std::uint64_t serial() const { return serial_; }

private:
    std::string name_;
    PcmSound sound_;
    double length_ = 0;
    std::uint64_t serial_ = 0;
};

}  // namespace engine
