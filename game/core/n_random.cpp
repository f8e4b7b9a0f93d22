#include "game/core/n_random.h"

#include <cmath>
#include <utility>

#include "engine/platform/clock.h"

namespace game {

namespace {

engine::Random& playGenerator() {
    static engine::Random random;
    return random;
}

}  // namespace

std::int32_t nRandom::seed = engine::Clock::application().millisecond();
std::optional<std::uint64_t> nRandom::feed_;
engine::Random* nRandom::current_ = nullptr;
int nRandom::courseDepth_ = 0;
std::optional<std::uint32_t> nRandom::courseStart_;

engine::Random& nRandom::generator() {
    return current_ ? *current_ : playGenerator();
}

nRandom::Source& nRandom::course() {
    static Source source{engine::Clock::application().millisecond(), std::nullopt, engine::Random()};
    return source;
}

void nRandom::updateSeed() {
    // The clock's milliseconds, or the sequence's numbers in the same range.
    const std::uint32_t step = feed_ ? static_cast<std::uint32_t>(engine::splitMix64(*feed_) % 1000u)
                                     : static_cast<std::uint32_t>(engine::Clock::application().millisecond());
    // 32-bit wrap-around: add as unsigned, keep the bits.
    const auto grown = static_cast<std::uint32_t>(seed) + step;
    seed = static_cast<std::int32_t>(grown);
    generator().seed(grown);
}

void nRandom::feedFromSeed(std::uint32_t start) {
    seed = static_cast<std::int32_t>(start);
    playGenerator().seed(start);
    feed_ = std::uint64_t{start} ^ 0xFEEDFEEDFEEDFEEDull;
}

void nRandom::seedCourse(std::uint32_t courseSeed, bool alikeEveryRun) {
    courseStart_.reset();
    if (alikeEveryRun) courseStart_ = courseSeed;
    // Inside a CourseDraws the course's state is the live one: put it back in its place first.
    if (courseDepth_ > 0) swapWithCourse();
    Source& source = course();
    source.seed = static_cast<std::int32_t>(courseSeed);
    source.feed = std::uint64_t{courseSeed} ^ 0xC0C0C0C0C0C0C0C0ull;
    source.random.seed(courseSeed);
    if (courseDepth_ > 0) swapWithCourse();
}

void nRandom::restartCourse() {
    if (courseStart_) seedCourse(*courseStart_, true);
}

void nRandom::feedFromClock() {
    feed_.reset();
    courseStart_.reset();
    course().feed.reset();
}

void nRandom::swapWithCourse() {
    Source& source = course();
    std::swap(seed, source.seed);
    std::swap(feed_, source.feed);
}

nRandom::CourseDraws::CourseDraws() {
    if (courseDepth_++ > 0) return;
    swapWithCourse();
    current_ = &course().random;
}

nRandom::CourseDraws::~CourseDraws() {
    if (--courseDepth_ > 0) return;
    swapWithCourse();
    current_ = nullptr;
}

int nRandom::get(int min, int max) {
    updateSeed();
    return generator().range(min, max);
}

float nRandom::get(float min, float max) {
    updateSeed();
    return generator().range(min, max);
}

float nRandom::biasFraction(float u, float bias) {
    // Below 0.5 the draw leans to min, from 0.5 on to max; the mean jumps from 1/3 to 2/3 there.
    if (bias < 0.5f) return 1.0f - std::pow(1.0f - u, bias);
    return std::pow(u, 1.0f - bias);
}

int nRandom::biased(int min, int max, float bias) {
    if (min == max) return max;
    updateSeed();
    // 0.9999 rather than 1 keeps max out of reach for every bias inside (0, 1).
    const float u = generator().range(0.0f, 0.9999f);
    const float f = biasFraction(u, bias);
    return static_cast<int>(static_cast<float>(min) + f * static_cast<float>(max - min));
}

float nRandom::biased(float min, float max, float bias) {
    if (min == max) return min;
    updateSeed();
    const float u = generator().range(0.0f, 1.0f);
    return min + (max - min) * biasFraction(u, bias);
}

}  // namespace game
