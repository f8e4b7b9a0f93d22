#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

// The compressed container of the music: Ogg Vorbis through libvorbisenc, as the game streams it.
namespace synth {

// Variable bit rate quality, -0.1 to 1: 0.2 is about 80 kbit/s for a stereo track, plenty for
// the synthesised music, and small to install.
inline constexpr float kMusicVorbisQuality = 0.2f;

// Bytes of an Ogg Vorbis file holding the interleaved 16-bit samples. The stream's serial number
// is fixed, so the same samples always give the same bytes. Throws std::runtime_error when the
// encoder refuses the format.
std::vector<std::uint8_t> encodeOggVorbis(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate,
                                          float quality = kMusicVorbisQuality);

// Encodes and writes the clip to path; throws std::runtime_error naming the path on failure.
void writeOggVorbis(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int channels,
                    int sampleRate);

}  // namespace synth
