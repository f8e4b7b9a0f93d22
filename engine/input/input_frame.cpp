/*
 * Turns one frame of input into bytes and back. encode() writes the fields in one fixed order,
 * with a count ahead of each list, and decode() reads them in that same order, so the two have to
 * change together. Counts, enum values and flags read from bytes are tested against limits before
 * they are used. decode() fills the frame as it goes, so after a false return the frame may hold a
 * mix of old and new values.
 */
#include "engine/input/input_frame.h"

#include "engine/core/byte_codec.h"
#include "engine/input/input.h"

namespace engine {

namespace {

// Far beyond any real frame: a count past these is damage, not input.
constexpr std::uint32_t kMostTouches = 64;
constexpr std::uint32_t kMostCodes = 512;
constexpr std::uint32_t kMostAppEvents = 64;
// decode() accepts phases up to this value, so an enumerator placed after Canceled would be
// refused until this constant names it instead.
constexpr std::uint8_t kLastPhase = static_cast<std::uint8_t>(TouchPhase::Canceled);
constexpr std::uint8_t kLastAppEvent = static_cast<std::uint8_t>(AppEvent::GamepadLost);

void putCodes(ByteWriter& out, const std::vector<int>& codes) {
    out.u32(static_cast<std::uint32_t>(codes.size()));
    for (int code : codes) out.i32(code);
}

// The count is tested before the loop, so a damaged one cannot make the list grow without bound. A
// refused count leaves the old codes in place.
bool getCodes(ByteReader& in, std::vector<int>& codes) {
    const std::uint32_t count = in.u32();
    if (!in.ok() || count > kMostCodes) return false;
    codes.clear();
    for (std::uint32_t i = 0; i < count; ++i) codes.push_back(in.i32());
    return in.ok();
}

}  // namespace

void InputFrame::reserve() {
    touches.reserve(16);
    keysHeld.reserve(32);
    keysPressed.reserve(32);
    buttonsHeld.reserve(32);
    buttonsPressed.reserve(32);
    appEvents.reserve(8);
}

void InputFrame::encode(std::vector<std::uint8_t>& bytes) const {
    ByteWriter out(bytes);
    out.i32(screenSize.x);
    out.i32(screenSize.y);
    out.u32(static_cast<std::uint32_t>(touches.size()));
    for (const Touch& touch : touches) {
        out.i32(touch.fingerId);
        out.vec2(touch.position);
        out.vec2(touch.deltaPosition);
        out.u8(static_cast<std::uint8_t>(touch.phase));
        out.u8(touch.fromMouse ? 1 : 0);
    }
    putCodes(out, keysHeld);
    putCodes(out, keysPressed);
    out.vec2(padStick);
    putCodes(out, buttonsHeld);
    putCodes(out, buttonsPressed);
    out.f32(tilt.x);
    out.f32(tilt.y);
    out.f32(tilt.z);
    out.vec2(wheel);
    out.vec2(mousePosition);
    out.u32(static_cast<std::uint32_t>(appEvents.size()));
    for (AppEvent event : appEvents) out.u8(static_cast<std::uint8_t>(event));
    // Two flags share one byte: focused in the foreground gives 1, focused in the background 3,
    // neither 0.
    out.u8(static_cast<std::uint8_t>((hasFocus ? 1 : 0) | (inBackground ? 2 : 0)));
}

bool InputFrame::decode(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    screenSize.x = in.i32();
    screenSize.y = in.i32();
    const std::uint32_t touchCount = in.u32();
    if (!in.ok() || touchCount > kMostTouches) return false;
    touches.clear();
    for (std::uint32_t i = 0; i < touchCount; ++i) {
        Touch touch;
        touch.fingerId = in.i32();
        touch.position = in.vec2();
        touch.deltaPosition = in.vec2();
        const std::uint8_t phase = in.u8();
        const std::uint8_t fromMouse = in.u8();
        // Tested before the cast, so that no value outside the enum reaches touch.phase.
        if (!in.ok() || phase > kLastPhase || fromMouse > 1) return false;
        touch.phase = static_cast<TouchPhase>(phase);
        touch.fromMouse = fromMouse != 0;
        touches.push_back(touch);
    }
    if (!getCodes(in, keysHeld) || !getCodes(in, keysPressed)) return false;
    padStick = in.vec2();
    if (!getCodes(in, buttonsHeld) || !getCodes(in, buttonsPressed)) return false;
    tilt.x = in.f32();
    tilt.y = in.f32();
    tilt.z = in.f32();
    wheel = in.vec2();
    mousePosition = in.vec2();
    const std::uint32_t eventCount = in.u32();
    if (!in.ok() || eventCount > kMostAppEvents) return false;
    appEvents.clear();
    for (std::uint32_t i = 0; i < eventCount; ++i) {
        const std::uint8_t event = in.u8();
        if (event > kLastAppEvent) return false;
        appEvents.push_back(static_cast<AppEvent>(event));
    }
    const std::uint8_t flags = in.u8();
    // Bits above the two flags are refused, and so are bytes left over after them: the input must
    // hold exactly one frame.
    if (!in.ok() || flags > 3 || !in.atEnd()) return false;
    hasFocus = (flags & 1) != 0;
    inBackground = (flags & 2) != 0;
    return true;
}

}  // namespace engine
