/*
 * Turns 16-bit samples into a complete Ogg Vorbis file in memory, which a thin wrapper writes to
 * disk. Samples become floats in the encoder's buffer, the encoder turns blocks into packets, and
 * the stream gathers packets into pages that are appended to the output. One Encoder object owns
 * all the library state for a single call. The order is fixed: header packets and a flush, then
 * audio in chunks with a drain after each, then the end mark, a last drain and a last flush.
 */
#include "tools/synth/ogg_vorbis_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "tools/synth/file_bytes.h"

namespace synth {

namespace {

// Any fixed number: the files must come out the same on every build.
constexpr int kStreamSerial = 0x7475'6d62;
// Frames handed to the encoder at a time.
constexpr int kChunkFrames = 4096;

// The encoder's state, torn down in the reverse order of its making.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool analysing = false;

    Encoder(int channels, int sampleRate, float quality) {
        vorbis_info_init(&info);
        if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
            // A constructor that throws never reaches its destructor, so info must be cleared
            // here; the other parts are not yet set up.
            vorbis_info_clear(&info);
            throw std::runtime_error("the Vorbis encoder refuses " + std::to_string(channels) + " channels at " +
                                     std::to_string(sampleRate) + " Hz");
        }
        vorbis_comment_init(&comment);
        vorbis_comment_add_tag(&comment, "ENCODER", "tumbleway-synth");
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_stream_init(&stream, kStreamSerial);
        analysing = true;
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would clear the same library memory twice, and dsp and block keep pointers to their
    // neighbours in this object.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
};

// A page only points into memory owned by the stream, so its bytes are copied before the next call
// can reuse it.
void appendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every packet the encoder has ready into pages.
void drain(Encoder& encoder, std::vector<std::uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&encoder.dsp, &encoder.block) == 1) {
        // No packet is asked for here, because the bitrate calls below deliver the packets.
        vorbis_analysis(&encoder.block, nullptr);
        vorbis_bitrate_addblock(&encoder.block);
        while (vorbis_bitrate_flushpacket(&encoder.dsp, &packet) == 1) {
            // A page comes out only once enough data has gathered; the rest waits for later
            // packets or the final flush.
            ogg_stream_packetin(&encoder.stream, &packet);
            while (ogg_stream_pageout(&encoder.stream, &page) != 0) appendPage(out, page);
        }
    }
}

}  // namespace

std::vector<std::uint8_t> encodeOggVorbis(const std::vector<std::int16_t>& interleaved, int channels, int sampleRate,
                                          float quality) {
    if (channels < 1 || sampleRate < 1) throw std::invalid_argument("a Vorbis stream needs at least one channel and a rate");
    Encoder encoder(channels, sampleRate, quality);
    std::vector<std::uint8_t> out;
    ogg_packet identification, comments, codebooks;
    vorbis_analysis_headerout(&encoder.dsp, &encoder.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&encoder.stream, &identification);
    ogg_stream_packetin(&encoder.stream, &comments);
    ogg_stream_packetin(&encoder.stream, &codebooks);
    ogg_page page;
    // The audio starts on a page of its own, as decoders expect.
    while (ogg_stream_flush(&encoder.stream, &page) != 0) appendPage(out, page);

    const auto stride = static_cast<std::size_t>(channels);
    // An incomplete last frame is dropped: 9 stereo samples give 4 frames.
    const std::size_t frames = interleaved.size() / stride;
    for (std::size_t start = 0; start < frames; start += kChunkFrames) {
        // 10000 frames go in as 4096, 4096 and 1808.
        const int count = static_cast<int>(std::min<std::size_t>(kChunkFrames, frames - start));
        // Asked for anew for each chunk, since the library owns this memory and may move it. It
        // holds one array per channel, so the loop below separates the interleaved samples.
        float** buffer = vorbis_analysis_buffer(&encoder.dsp, count);
        for (int f = 0; f < count; ++f)
            for (int c = 0; c < channels; ++c)
                buffer[c][f] = interleaved[(start + static_cast<std::size_t>(f)) * stride + static_cast<std::size_t>(c)] /
                               32768.0f;
        vorbis_analysis_wrote(&encoder.dsp, count);
        drain(encoder, out);
    }
    // Must come before the last drain: it releases the samples still held back and marks the final
    // packet.
    vorbis_analysis_wrote(&encoder.dsp, 0);  // the end of the stream
    drain(encoder, out);
    while (ogg_stream_flush(&encoder.stream, &page) != 0) appendPage(out, page);
    return out;
}

void writeOggVorbis(const std::filesystem::path& path, const std::vector<std::int16_t>& interleaved, int channels,
                    int sampleRate) {
    // Encoding finishes before the write begins, so an encoder error leaves an existing file
    // untouched.
    writeBytes(path, encodeOggVorbis(interleaved, channels, sampleRate));
}

}  // namespace synth
