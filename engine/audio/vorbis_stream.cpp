/*
 * Decodes Ogg Vorbis through vorbisfile into 16-bit samples on demand. The constructor opens the
 * file and settles rate, channel count and length; read and seek then share the decoder's position
 * and `ended_`. Once read meets the end or an error it yields nothing more until a seek succeeds.
 */
#include "engine/audio/vorbis_stream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/audio/audio_error.h"
#include "engine/core/file_system.h"

namespace engine {

struct VorbisStream::File {
    OggVorbis_File vorbis{};
    bool open = false;  // a failed ov_open has already cleared what it made
    ~File() {
        if (open) ov_clear(&vorbis);
    }
};

namespace {

std::string openProblem(int code) {
    switch (code) {
        case OV_ENOTVORBIS: return "not an Ogg Vorbis stream";
        case OV_EVERSION: return "an unsupported Vorbis version";
        case OV_EBADHEADER: return "a damaged Vorbis header";
        case OV_EREAD: return "cannot read the sound file";
        default: return "not a readable Ogg Vorbis stream";
    }
}

}  // namespace

VorbisStream::VorbisStream(const std::filesystem::path& file) {
    auto opened = std::make_unique<File>();
    std::FILE* in = FileSystem::openForReading(file);
    if (!in) throw AudioError(file.string() + ": cannot open the sound file");
    // On success the stream owns the file and closes it at ov_clear; on failure it is still ours.
    const int code = ov_open(in, &opened->vorbis, nullptr, 0);
    if (code != 0) {
        std::fclose(in);
        throw AudioError(file.string() + ": " + openProblem(code));
    }
    opened->open = true;
    // From here a throw still closes the file, since a completed member is destroyed even when the
    // constructor fails.
    file_ = std::move(opened);
    const vorbis_info* info = ov_info(&file_->vorbis, -1);
    const ogg_int64_t total = ov_pcm_total(&file_->vorbis, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0)
        throw AudioError(file.string() + ": a music stream needs 1 or 2 channels and a positive rate");
    // ov_pcm_total answers with a negative code when the length cannot be known, as in an
    // unseekable file, so this test also catches that.
    if (total <= 0) throw AudioError(file.string() + ": the stream holds no samples");
    sampleRate_ = static_cast<int>(info->rate);
    channels_ = info->channels;
    frames_ = static_cast<std::size_t>(total);
}

VorbisStream::~VorbisStream() = default;

std::size_t VorbisStream::read(std::span<std::int16_t> out) {
    const auto stride = static_cast<std::size_t>(channels_);
    std::size_t written = 0;  // samples
    // Rounded down to whole frames: room for 7 samples in stereo asks for 6.
    const std::size_t wanted = out.size() / stride * stride;
    while (!ended_ && written < wanted) {
        int section = 0;
        // ov_read counts in bytes and may return fewer than asked, hence the loop. The arguments
        // 0, 2, 1 select little-endian, two-byte, signed samples.
        const long bytes = ov_read(&file_->vorbis, reinterpret_cast<char*>(out.data() + written),
                                   static_cast<int>((wanted - written) * sizeof(std::int16_t)), 0, 2, 1, &section);
        if (bytes == OV_HOLE) continue;  // a damaged page: go on with the next good one
        // Zero is the end and a negative value an error; frames decoded before either are still
        // returned.
        if (bytes <= 0) {
            ended_ = true;  // the end, or a fault the decoder cannot get past
            break;
        }
        written += static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    }
    return written / stride;
}

bool VorbisStream::seek(std::size_t frame) {
    // Seeking to frames_ itself is allowed and leaves nothing to read.
    frame = std::min(frame, frames_);
    ended_ = ov_pcm_seek(&file_->vorbis, static_cast<ogg_int64_t>(frame)) != 0;
    return !ended_;
}

}  // namespace engine
