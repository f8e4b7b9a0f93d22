/*
 * Holds one offset and moves it in three ways: by the finger during a drag, by its remaining speed
 * after release, and by a damped spring when outside the range. drag() changes the offset at once,
 * while step() measures the resulting speed, so both must run during a drag for a release to
 * glide. Changing the range moves nothing by itself; later steps pull the offset back.
 */
#include "engine/ui/scroll_motion.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Critically damped approach to `target` taking about `smoothTime` seconds.
float smoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // A rational approximation of exp(-x), which stays between 0 and 1 however long the frame is.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0.0f) == (result > target)) {
        result = target;
        speed = 0.0f;
    }
    return result;
}

}  // namespace

void ScrollMotion::setRange(float minOffset, float maxOffset) {
    if (minOffset > maxOffset) std::swap(minOffset, maxOffset);
    minOffset_ = minOffset;
    maxOffset_ = maxOffset;
}

// The offset is not clamped; one outside the range springs back over the following steps.
void ScrollMotion::setOffset(float offset) {
    offset_ = lastOffset_ = dragRaw_ = offset;
    velocity_ = springSpeed_ = 0.0f;
}

// The band gives less the further it is pulled and never reaches viewSize_: with a view of 300, an
// overshoot of 100 shows as about 46.5.
float ScrollMotion::rubberBand(float overshoot) const {
    return (1.0f - 1.0f / (std::abs(overshoot) * 0.55f / viewSize_ + 1.0f)) * viewSize_ *
           (overshoot < 0.0f ? -1.0f : 1.0f);
}

void ScrollMotion::beginDrag() {
    dragging_ = true;
    velocity_ = springSpeed_ = 0.0f;
    // Continue from where the content shows, band included.
    dragRaw_ = offset_;
    lastOffset_ = offset_;
}

void ScrollMotion::drag(float delta) {
    if (!dragging_) return;
    dragRaw_ += delta;
    if (dragRaw_ < minOffset_) offset_ = minOffset_ + rubberBand(dragRaw_ - minOffset_);
    else if (dragRaw_ > maxOffset_) offset_ = maxOffset_ + rubberBand(dragRaw_ - maxOffset_);
    else offset_ = dragRaw_;
}

void ScrollMotion::endDrag() { dragging_ = false; }

void ScrollMotion::step(float dt) {
    // Also turns away NaN, and protects the division by dt below.
    if (!(dt > 0.0f)) return;
    if (dragging_) {
        // The speed at release is a smoothed measure of the last frames of the drag.
        const float measured = (offset_ - lastOffset_) / dt;
        // A 0.016 s frame blends in 16% of the new measure, and frames of 0.1 s or more take it
        // whole. A finger held still measures 0, so the glide fades before release.
        velocity_ += (measured - velocity_) * std::min(1.0f, dt * 10.0f);
        lastOffset_ = offset_;
        return;
    }
    const float bound = std::clamp(offset_, minOffset_, maxOffset_);
    if (offset_ != bound) {
        velocity_ = 0.0f;
        offset_ = smoothDamp(offset_, bound, springSpeed_, elasticity, dt);
        if (std::abs(offset_ - bound) < 0.01f) offset_ = bound;
    } else if (inertia && velocity_ != 0.0f) {
        // The power makes the slowdown independent of frame rate: at 0.135, a speed of 1000 drops
        // to about 367 after half a second, however many steps that takes.
        velocity_ *= std::pow(decelerationRate, dt);
        if (std::abs(velocity_) < 1.0f) velocity_ = 0.0f;
        offset_ += velocity_ * dt;
        springSpeed_ = velocity_;  // a coast past the end flows into the spring
    } else {
        velocity_ = 0.0f;
    }
    lastOffset_ = offset_;
}

}  // namespace engine
