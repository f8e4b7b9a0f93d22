#pragma once
// Time: scaled game time, real time, the fixed physics step and the frame count.
#include <cstdint>

namespace engine {

class Time {
public:
    // Inside a physics step this is the fixed step length, as the step's hooks expect.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    float timeScale() const { return timeScale_; }
    // Game seconds since start (scaled; frozen at time scale 0).
    double time() const { return inPhysicsStep_ ? fixedTime_ : time_; }
    double unscaledTime() const { return unscaledTime_; }
    double realtimeSinceStartup() const { return unscaledTime_; }
    // The longest stretch of game time one frame may advance (1/3 s).
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t physicsStepCount() const { return physicsStepCount_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Negative values count as 0.
    void setTimeScale(float scale) { timeScale_ = scale > 0.0f ? scale : 0.0f; }
    void setFixedDeltaTime(float step) {
        if (step > 0.0f) fixedDeltaTime_ = step;
    }
    void setMaximumDeltaTime(float seconds) {
        if (seconds > 0.0f) maximumDeltaTime_ = seconds;
    }

private:
    friend class Engine;
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    double time_ = 0.0;
    double fixedTime_ = 0.0;
    double unscaledTime_ = 0.0;
    double physicsAccumulator_ = 0.0;
    std::int64_t frameCount_ = 0;
    std::int64_t physicsStepCount_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace engine
