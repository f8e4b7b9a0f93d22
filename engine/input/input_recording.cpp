/*
 * Lays a recording out as one block of bytes, checks such a block, and moves it to and from disk.
 * The block is a magic, the format version, the header fields, the coded frames, the track and a
 * closing hash. toBytes() and fromBytes() share that order, and save() and load() go through them.
 * The coded frames are carried as plain bytes here; their content is checked only when they are
 * played. Likewise contentHash is read back but not compared with anything.
 */
#include "engine/input/input_recording.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/core/byte_codec.h"

namespace engine {

namespace {

constexpr char kMagic[8] = {'T', 'W', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr std::uint32_t kLongestText = 4096;
constexpr std::uint32_t kMostNamed = 256;

void putNamed(ByteWriter& out, const InputRecording::Named& named) {
    out.u32(static_cast<std::uint32_t>(named.size()));
    for (const auto& [name, value] : named) {
        out.text(name);
        out.text(value);
    }
}

InputRecording::Named getNamed(ByteReader& in) {
    InputRecording::Named named;
    const std::uint32_t count = in.u32();
    if (count > kMostNamed) return {};
    for (std::uint32_t i = 0; i < count && in.ok(); ++i) {
        // The name is read in a statement of its own because the order in which function arguments
        // are evaluated is not fixed; two reads in one call could swap name and value.
        std::string name = in.text(kLongestText);
        named.emplace_back(std::move(name), in.text(kLongestText));
    }
    return named;
}

}  // namespace

// The first match wins when a name occurs twice. A value recorded as empty looks the same as a
// missing one.
std::string InputRecording::valueOf(const Named& named, const std::string& name) {
    for (const auto& [key, value] : named)
        if (key == name) return value;
    return {};
}

std::vector<std::uint8_t> InputRecording::toBytes() const {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(frames.size() + track.size() + 1024);
    ByteWriter out(bytes);
    for (char c : kMagic) out.u8(static_cast<std::uint8_t>(c));
    out.u16(kFormatVersion);
    out.u64(contentHash);
    out.text(scene);
    out.u32(seed);
    putNamed(out, options);
    putNamed(out, settings);
    putNamed(out, state);
    out.u64(frameCount);
    out.u64(frames.size());
    out.bytes(frames);
    out.u64(track.size());
    out.bytes(track);
    // The hash is computed before u64() appends it, so it covers everything but itself.
    out.u64(fnv1a64(bytes));
    return bytes;
}

InputRecording InputRecording::fromBytes(const std::vector<std::uint8_t>& bytes) {
    ByteReader in(bytes);
    for (char c : kMagic)
        if (in.u8() != static_cast<std::uint8_t>(c)) throw RecordingError("not a recording");
    // The version is tested ahead of the checksum, so a file of another format is reported as such
    // and not as damaged.
    const std::uint16_t version = in.u16();
    if (in.ok() && version != kFormatVersion)
        throw RecordingError("made by recording format " + std::to_string(version) + ", this game plays format " +
                             std::to_string(kFormatVersion));
    // The checksum covers everything before it: a flipped or missing byte anywhere shows here.
    if (bytes.size() < sizeof(kMagic) + 2 + 8) throw RecordingError("damaged (cut short)");
    // The last 8 bytes are the hash. A second reader takes them, which leaves `in` just behind the
    // version, ready for the header.
    const std::size_t body = bytes.size() - 8;
    ByteReader tail{std::span(bytes).subspan(body)};
    if (tail.u64() != fnv1a64(std::span(bytes).first(body))) throw RecordingError("damaged (checksum does not match)");

    InputRecording recording;
    recording.contentHash = in.u64();
    recording.scene = in.text(kLongestText);
    recording.seed = in.u32();
    recording.options = getNamed(in);
    recording.settings = getNamed(in);
    recording.state = getNamed(in);
    recording.frameCount = in.u64();
    const std::uint64_t frameBytes = in.u64();
    if (!in.ok() || frameBytes > body - in.position()) throw RecordingError("damaged (its parts do not add up)");
    const auto frames = in.bytes(frameBytes);
    recording.frames.assign(frames.begin(), frames.end());
    const std::uint64_t trackBytes = in.u64();
    // The track must end exactly where the hash begins, hence != here, where the frames, with more
    // data behind them, only need to fit.
    if (!in.ok() || trackBytes != body - in.position()) throw RecordingError("damaged (its parts do not add up)");
    const auto track = in.bytes(trackBytes);
    recording.track.assign(track.begin(), track.end());
    return recording;
}

void InputRecording::save(const std::filesystem::path& file) const {
    const std::vector<std::uint8_t> bytes = toBytes();
    std::filesystem::path temporary = file;
    temporary += ".part";
    {
        // The inner block closes the stream before the rename. Flushing first brings out write
        // errors while they can still be reported, and the old file stays untouched if that
        // happens.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) throw RecordingError("cannot write " + file.string() + ": " + std::strerror(errno));
    }
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) throw RecordingError("cannot write " + file.string() + ": " + error.message());
}

InputRecording InputRecording::load(const std::filesystem::path& file) {
    // Only a plain file of a sane size is read: a device or a pipe named by mistake never ends.
    std::error_code error;
    const bool plain = std::filesystem::is_regular_file(file, error);
    // A missing file is not refused here: it falls through to the open below, which fails and
    // gives the system's reason.
    if (!plain && std::filesystem::exists(file, error)) throw RecordingError("not a recording (not a plain file)");
    if (plain && std::filesystem::file_size(file, error) > kLargestFile) throw RecordingError("not a recording (too large)");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RecordingError("cannot read " + file.string() + ": " + std::strerror(errno));
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw RecordingError("cannot read " + file.string());
    return fromBytes(bytes);
}

}  // namespace engine
