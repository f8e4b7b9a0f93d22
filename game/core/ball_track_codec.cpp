/*
 * Turns a ball's track into a compact byte string and back. Encoding rounds each coordinate to
 * whole units and writes its change since the previous step; decoding adds the changes up again on
 * each axis. Both start from zero, so the first step carries the full position.
 */
#include "game/core/ball_track_codec.h"

#include <algorithm>
#include <cmath>

#include "engine/core/byte_codec.h"

namespace game {

namespace {

// Farther than any run goes (a million metres); a larger figure is damage.
constexpr double kFarthestUnits = 1e9;
// More steps than a day of play.
constexpr std::uint64_t kMostSteps = 5'000'000;

// Folds the sign into the lowest bit: 0, -1, 1, -2 become 0, 1, 2, 3, so a small change either way
// stays a short varint.
std::uint64_t zigzag(std::int64_t value) {
    return (static_cast<std::uint64_t>(value) << 1) ^ static_cast<std::uint64_t>(value >> 63);
}
std::int64_t unzigzag(std::uint64_t value) {
    return static_cast<std::int64_t>(value >> 1) ^ -static_cast<std::int64_t>(value & 1);
}

std::int64_t units(float metres) {
    const double scaled = std::round(static_cast<double>(metres) * kTrackUnitsPerMetre);
    // Infinities and NaN become 0, and the clamp runs before the cast, since converting a double
    // that does not fit an integer is undefined.
    if (!std::isfinite(scaled)) return 0;
    return static_cast<std::int64_t>(std::clamp(scaled, -kFarthestUnits, kFarthestUnits));
}

}  // namespace

std::vector<std::uint8_t> encodeBallTrack(const BallTrack& track) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(track.positions.size() * 5 + 10);
    engine::ByteWriter out(bytes);
    out.varint(track.positions.size());
    std::int64_t before[3] = {0, 0, 0};
    for (const glm::vec3& position : track.positions)
        for (int axis = 0; axis < 3; ++axis) {
            // Differences are taken between rounded values: 1.2344 then 1.2348 give 1234 and 1235,
            // a change of 1, written as 2.
            const std::int64_t now = units(position[axis]);
            out.varint(zigzag(now - before[axis]));
            before[axis] = now;
        }
    return bytes;
}

std::optional<BallTrack> decodeBallTrack(std::span<const std::uint8_t> bytes) {
    engine::ByteReader in(bytes);
    // The count is checked against the input's size before it sizes the reservation, so a damaged
    // count cannot ask for huge memory.
    const std::uint64_t steps = in.varint();
    // Every step takes at least three bytes.
    if (!in.ok() || steps > kMostSteps || steps * 3 > bytes.size()) return std::nullopt;
    BallTrack track;
    track.positions.reserve(steps);
    std::int64_t at[3] = {0, 0, 0};
    for (std::uint64_t step = 0; step < steps; ++step) {
        glm::vec3 position;
        for (int axis = 0; axis < 3; ++axis) {
            at[axis] += unzigzag(in.varint());
            if (std::abs(static_cast<double>(at[axis])) > kFarthestUnits) return std::nullopt;
            position[axis] = static_cast<float>(static_cast<double>(at[axis]) / kTrackUnitsPerMetre);
        }
        track.positions.push_back(position);
    }
    // The loop does not check its reads, so truncated input is refused here, as are bytes left
    // over after the last step.
    if (!in.ok() || !in.atEnd()) return std::nullopt;
    return track;
}

}  // namespace game
