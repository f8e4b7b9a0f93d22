/*
 * Implements the length-prefixed, variable-length and bounds-checked parts of the byte codec, and
 * a hash. The reader's calls share `at_` and `ok_`: a failed read leaves the position alone.
 */
#include "engine/core/byte_codec.h"

namespace engine {

void ByteWriter::text(const std::string& value) {
    u32(static_cast<std::uint32_t>(value.size()));
    out_.insert(out_.end(), value.begin(), value.end());
}

void ByteWriter::varint(std::uint64_t value) {
    while (value >= 0x80) {
        // The top bit says that more bytes follow: 300 is written as 0xAC, 0x02.
        out_.push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(value));
}

std::uint64_t ByteReader::varint() {
    std::uint64_t value = 0;
    // At most ten bytes are read. Past the end u8 gives 0, which has no top bit and so ends the
    // loop.
    for (int shift = 0; shift < 64; shift += 7) {
        const std::uint8_t byte = u8();
        value |= std::uint64_t{byte & 0x7fu} << shift;
        if (!(byte & 0x80)) return value;
    }
    ok_ = false;  // longer than any 64-bit number
    return 0;
}

std::uint64_t ByteReader::get(int width) {
    // at_ never passes the size, so the subtraction cannot wrap.
    if (!ok_ || in_.size() - at_ < static_cast<std::size_t>(width)) {
        ok_ = false;
        return 0;
    }
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i) value |= std::uint64_t{in_[at_ + static_cast<std::size_t>(i)]} << (8 * i);
    at_ += static_cast<std::size_t>(width);
    return value;
}

std::string ByteReader::text(std::uint32_t longest) {
    const std::uint32_t length = u32();
    if (length > longest) ok_ = false;
    const auto view = bytes(ok_ ? length : 0);
    return {view.begin(), view.end()};
}

std::span<const std::uint8_t> ByteReader::bytes(std::size_t count) {
    if (!ok_ || in_.size() - at_ < count) {
        ok_ = false;
        return {};
    }
    const auto view = in_.subspan(at_, count);
    at_ += count;
    return view;
}

// Passing an earlier result as `hash` continues it over further bytes.
std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash) {
    for (std::uint8_t byte : bytes) {
        hash ^= byte;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace engine
