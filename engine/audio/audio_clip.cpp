#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <fstream>

#include "engine/audio/audio_error.h"

namespace engine {
namespace {
std::atomic<std::uint64_t> nextSerial{1};
}

AudioClip::AudioClip(std::string name, PcmSound sound)
    : name_(std::move(name)), sound_(std::move(sound)), serial_(nextSerial++) {
    if (sound_.sampleRate <= 0 || (sound_.channels != 1 && sound_.channels != 2) || sound_.frames() == 0)
        throw AudioError(name_ + ": a clip needs a positive sample rate, 1 or 2 channels and samples");
    sound_.samples.resize(sound_.frames() * static_cast<std::size_t>(sound_.channels));
    length_ = static_cast<double>(sound_.frames()) / sound_.sampleRate;
}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::string name, std::span<const std::uint8_t> bytes) {
    PcmSound sound = decodeWav(bytes, name);
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) throw AudioError(file.string() + ": cannot open the sound file");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw AudioError(file.string() + ": cannot read the sound file");
    PcmSound sound = decodeWav(bytes, file.string());
    return std::make_shared<AudioClip>(std::move(name), std::move(sound));
}

}  // namespace engine
