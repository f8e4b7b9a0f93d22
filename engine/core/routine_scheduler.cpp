/*
 * Keeps each started routine in a heap entry and steps it again in the pass (physics step, end of
 * physics step or frame) that its current wait names. After a step, a finished routine is marked
 * stopped and an unfinished one is armed with its next wait. Stopping only sets a flag; the entry
 * is freed by a later sweep, once no routine is being stepped.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

RoutineHandle RoutineScheduler::start(Behaviour& owner, Routine routine) {
    auto entry = std::make_unique<Entry>();
    entry->routine = std::move(routine);
    entry->owner = &owner;
    entry->object = &owner.gameObject();
    entry->id = nextId_++;
    // The reference stays valid if the routine starts others and entries_ reallocates, since the
    // entry itself lives on the heap.
    Entry& started = *entry;
    RoutineHandle handle{started.id};
    entries_.push_back(std::move(entry));
    ++depth_;
    started.running = true;
    try {
        started.routine.step();
    } catch (...) {
        started.running = false;
        // The depth must be restored before rethrowing, or sweep() would never free an entry
        // again.
        --depth_;
        throw;
    }
    started.running = false;
    --depth_;
    if (started.routine.done())
        started.stopped = true;
    else
        arm(started);
    sweep();
    return handle;
}

// Ids begin at 1, so an empty handle matches nothing.
void RoutineScheduler::stop(RoutineHandle handle) {
    for (auto& entry : entries_)
        if (entry->id == handle.id) entry->stopped = true;
    sweep();
}

void RoutineScheduler::stopAllOf(const Behaviour& owner) {
    for (auto& entry : entries_)
        if (entry->owner.get() == &owner) entry->stopped = true;
    sweep();
}

void RoutineScheduler::stopAllOnObject(const GameObject& object) {
    for (auto& entry : entries_)
        if (entry->object == &object) entry->stopped = true;
    sweep();
}

// Climbs from each entry's object through its parents, so entries of freed objects must already be
// stopped, as Scene::retire sees to.
void RoutineScheduler::transferTree(const GameObject& root, RoutineScheduler& target) {
    auto inTree = [&root](const GameObject* o) {
        for (; o; o = o->parent())
            if (o == &root) return true;
        return false;
    };
    for (auto& entry : entries_)
        if (!entry->stopped && !entry->running && inTree(entry->object)) {
            // The id, wait and time waited move along; the old entry keeps an empty routine, so
            // sweeping it destroys no coroutine.
            auto moved = std::make_unique<Entry>(std::move(*entry));
            entry->stopped = true;
            target.entries_.push_back(std::move(moved));
        }
    sweep();
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->stopped; }));
}

void RoutineScheduler::arm(Entry& entry) {
    entry.wait = entry.routine.currentWait();
    entry.waited = 0.0;
    entry.armedFrame = time_.frameCount();
}

bool RoutineScheduler::due(const Entry& entry, Phase phase) const {
    switch (entry.wait.kind) {
        case WaitKind::NextPhysicsStep: return phase == Phase::PhysicsStep;
        case WaitKind::EndOfPhysicsStep: return phase == Phase::EndOfPhysicsStep;
        case WaitKind::NextFrame: return phase == Phase::Frame;
        case WaitKind::GameSeconds:
        case WaitKind::RealSeconds: return phase == Phase::Frame && entry.waited >= entry.wait.seconds;
    }
    return false;
}

void RoutineScheduler::resume(Phase phase) {
    // Routines started during this pass wait for the next one: only the entries present now run.
    const std::size_t count = entries_.size();
    if (phase == Phase::Frame)
        for (std::size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            // The frame a wait began in adds nothing. With frames of 0.25 s, gameSeconds(0.5)
            // armed in frame 10 reaches 0.25 in frame 11 and is due in frame 12.
            if (entry.stopped || entry.armedFrame >= time_.frameCount()) continue;
            if (entry.wait.kind == WaitKind::GameSeconds) entry.waited += time_.deltaTime();
            if (entry.wait.kind == WaitKind::RealSeconds) entry.waited += time_.unscaledDeltaTime();
        }
    ++depth_;
    // Indices hold during the pass because the raised depth_ keeps nested sweeps from erasing.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = *entries_[i];
        if (entry.stopped || !due(entry, phase)) continue;
        if (!entry.owner) {
            entry.stopped = true;
            continue;
        }
        entry.running = true;
        try {
            entry.routine.step();
        } catch (...) {
            entry.running = false;
            --depth_;
            throw;
        }
        entry.running = false;
        if (entry.routine.done())
            entry.stopped = true;
        else
            arm(entry);
    }
    --depth_;
    sweep();
}

void RoutineScheduler::sweep() {
    // A routine frame may only be freed when no routine is running: one may stop itself.
    if (depth_ > 0) return;
    std::erase_if(entries_, [](const auto& entry) { return entry->stopped; });
}

}  // namespace engine
