/*
 * Keeps one record per finger in fingers_ and publishes plain copies in touches_, which
 * refreshView() rebuilds after a change. beginFrame() has to run before the frame's reports: it
 * drops fingers that have shown their end and takes each remaining position as the base for the
 * frame's movement.
 */
#include "engine/input/touch_tracker.h"

#include <algorithm>

namespace engine {

void TouchTracker::beginFrame() {
    std::erase_if(fingers_, [](const Tracked& f) {
        return !f.pendingEnd && (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled);
    });
    for (Tracked& f : fingers_) {
        f.frameStart = f.touch.position;
        f.touch.deltaPosition = glm::vec2(0.0f);
        // A tap shows Began in frame 1; here in frame 2 it turns Ended, and with pendingEnd now
        // clear it is erased in frame 3.
        if (f.pendingEnd) {
            f.touch.phase = f.pendingCancel ? TouchPhase::Canceled : TouchPhase::Ended;
            f.pendingEnd = false;
        } else {
            f.touch.phase = TouchPhase::Stationary;
        }
    }
    refreshView();
}

int TouchTracker::down(glm::vec2 position, bool fromMouse) {
    // An ended finger that is still listed keeps its id taken: with 0 and 2 listed, the new one
    // gets 1.
    int id = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const Tracked& f) { return f.touch.fingerId == id; }))
        ++id;
    Tracked f;
    f.touch.fingerId = id;
    f.touch.position = position;
    f.touch.phase = TouchPhase::Began;
    f.touch.fromMouse = fromMouse;
    f.frameStart = position;
    fingers_.push_back(f);
    refreshView();
    return id;
}

TouchTracker::Tracked* TouchTracker::tracked(int fingerId) {
    // Lifted fingers may still be listed but no longer match, so late reports cannot change them.
    for (Tracked& f : fingers_)
        if (f.touch.fingerId == fingerId && f.down) return &f;
    return nullptr;
}

void TouchTracker::move(int fingerId, glm::vec2 position) {
    Tracked* f = tracked(fingerId);
    if (!f) return;
    f->touch.position = position;
    // Measured from the frame's start, not from the last report: moves from 10 to 12 to 15 give 5.
    f->touch.deltaPosition = position - f->frameStart;
    if (f->touch.phase != TouchPhase::Began) f->touch.phase = TouchPhase::Moved;
    refreshView();
}

void TouchTracker::up(int fingerId, bool canceled) {
    Tracked* f = tracked(fingerId);
    if (!f) return;
    f->down = false;
    if (f->touch.phase == TouchPhase::Began) {
        f->pendingEnd = true;
        f->pendingCancel = canceled;
    } else {
        f->touch.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
    }
    refreshView();
}

void TouchTracker::cancelAll() {
    for (Tracked& f : fingers_)
        if (f.down) up(f.touch.fingerId, true);
}

const Touch* TouchTracker::find(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void TouchTracker::refreshView() {
    touches_.clear();
    for (const Tracked& f : fingers_) touches_.push_back(f.touch);
}

void TouchTracker::restore(const std::vector<Touch>& touches) {
    fingers_.clear();
    for (const Touch& touch : touches) {
        Tracked f;
        f.touch = touch;
        f.frameStart = touch.position - touch.deltaPosition;
        f.down = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        fingers_.push_back(f);
    }
    refreshView();
}

}  // namespace engine
