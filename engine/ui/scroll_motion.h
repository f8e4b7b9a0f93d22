#pragma once
// ScrollMotion: the movement of a scrolling list's content along one axis — follows the finger
// while dragged (with a rubber band past the ends), keeps its speed after release and slows down,
// and springs back inside its range.
namespace engine {

class ScrollMotion {
public:
    // The content offsets allowed at rest; min <= max (they are swapped otherwise).
    void setRange(float minOffset, float maxOffset);
    // Size of the visible window, which sets how far the rubber band stretches.
    void setViewSize(float size) { viewSize_ = size > 0.0f ? size : 1.0f; }
    void setOffset(float offset);  // jumps there and stops
    float offset() const { return offset_; }
    float minOffset() const { return minOffset_; }
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }

    void beginDrag();
    // The finger moved by `delta` units since the last call.
    void drag(float delta);
    void endDrag();
    // Advances by `dt` seconds of real time: measures the drag speed, or coasts and springs back.
    void step(float dt);

    bool inertia = true;
    // Fraction of the speed left after one second of coasting.
    float decelerationRate = 0.135f;
    // Seconds the spring takes to pull the content back inside its range.
    float elasticity = 0.1f;

private:
    float rubberBand(float overshoot) const;
    float minOffset_ = 0.0f, maxOffset_ = 0.0f;
    float viewSize_ = 1.0f;
    float offset_ = 0.0f;
    float velocity_ = 0.0f;
    float dragRaw_ = 0.0f;       // where the finger would have put the content without the band
    float lastOffset_ = 0.0f;    // offset at the previous step, for the drag speed
    float springSpeed_ = 0.0f;
    bool dragging_ = false;
};

}  // namespace engine
