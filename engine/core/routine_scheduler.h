#pragma once
// RoutineScheduler: the routines started by a scene's behaviours, resumed when their waits end.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class Behaviour;
class GameObject;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}

    // Runs the routine to its first wait, then keeps it until it ends or is stopped.
    RoutineHandle start(Behaviour& owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopAllOf(const Behaviour& owner);
    void stopAllOnObject(const GameObject& object);
    // Hands the routines of a tree's behaviours to another scene's scheduler.
    void transferTree(const GameObject& root, RoutineScheduler& target);

    void resumePhysicsStepWaiters() { resume(Phase::PhysicsStep); }
    void resumeEndOfPhysicsStepWaiters() { resume(Phase::EndOfPhysicsStep); }
    void resumeFrameWaiters() { resume(Phase::Frame); }

    std::size_t count() const;

private:
    enum class Phase { PhysicsStep, EndOfPhysicsStep, Frame };
    struct Entry {
        Routine routine;
        Ref<Behaviour> owner;
        const GameObject* object = nullptr;
        std::uint64_t id = 0;
        Wait wait;
        // Seconds waited so far, counted from the frames after the one the wait began in: the
        // frames' own lengths, never the clock's reading, so a wait lasts the same frames
        // whenever it starts (a run played again later waits alike).
        double waited = 0.0;
        std::int64_t armedFrame = 0;
        bool stopped = false;
        bool running = false;
    };

    void arm(Entry& entry);
    bool due(const Entry& entry, Phase phase) const;
    void resume(Phase phase);
    void sweep();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int depth_ = 0;
};

}  // namespace engine
