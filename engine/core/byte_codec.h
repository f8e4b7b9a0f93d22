#pragma once
// ByteWriter and ByteReader: fixed-width little-endian numbers and length-prefixed texts in a
// byte buffer, the same on every machine. Floats travel as their bits, so they come back exact.
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// The bits of one type read as another of the same size (std::bit_cast, which the browser
// toolchain's library lacks).
template <class To, class From>
To sameBits(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

class ByteWriter {
public:
    explicit ByteWriter(std::vector<std::uint8_t>& out) : out_(out) {}
    void u8(std::uint8_t value) { out_.push_back(value); }
    void u16(std::uint16_t value) { put(value, 2); }
    void u32(std::uint32_t value) { put(value, 4); }
    void u64(std::uint64_t value) { put(value, 8); }
    void i32(std::int32_t value) { u32(static_cast<std::uint32_t>(value)); }
    void i64(std::int64_t value) { u64(static_cast<std::uint64_t>(value)); }
    void f32(float value) { u32(sameBits<std::uint32_t>(value)); }
    void f64(double value) { u64(sameBits<std::uint64_t>(value)); }
    void vec2(glm::vec2 value) {
        f32(value.x);
        f32(value.y);
    }
    // 7 bits a byte, low first: small numbers take one byte.
    void varint(std::uint64_t value);
    void text(const std::string& value);
    void bytes(std::span<const std::uint8_t> value) { out_.insert(out_.end(), value.begin(), value.end()); }

private:
    void put(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    std::vector<std::uint8_t>& out_;
};

// Reads what a ByteWriter wrote. Reading past the end gives zeros and clears ok() for good, so a
// caller may read a whole record and check once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> in) : in_(in) {}
    std::uint8_t u8() { return static_cast<std::uint8_t>(get(1)); }
    std::uint16_t u16() { return static_cast<std::uint16_t>(get(2)); }
    std::uint32_t u32() { return static_cast<std::uint32_t>(get(4)); }
    std::uint64_t u64() { return get(8); }
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64() { return static_cast<std::int64_t>(u64()); }
    float f32() { return sameBits<float>(u32()); }
    double f64() { return sameBits<double>(u64()); }
    glm::vec2 vec2() {
        const float x = f32();
        return {x, f32()};
    }
    std::uint64_t varint();
    // A text of at most `longest` bytes; a longer length clears ok().
    std::string text(std::uint32_t longest);
    // The next `count` bytes; an empty span (and ok() cleared) when fewer are left.
    std::span<const std::uint8_t> bytes(std::size_t count);

    bool ok() const { return ok_; }
    bool atEnd() const { return at_ == in_.size(); }
    std::size_t position() const { return at_; }

private:
    std::uint64_t get(int width);
    std::span<const std::uint8_t> in_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

// FNV-1a, 64 bits: a stable fingerprint of bytes (not a defence against forgery).
std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes, std::uint64_t hash = 0xcbf29ce484222325ull);

}  // namespace engine
