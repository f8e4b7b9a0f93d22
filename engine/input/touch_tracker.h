#pragma once
// TouchTracker: turns finger down/move/up reports into touches with finger ids and per-frame
// phases. A finger that goes down and up within one frame still shows Began, then Ended.
#include <vector>

#include "engine/input/touch.h"

namespace engine {

class TouchTracker {
public:
    // Starts a new frame: last frame's ended fingers go, the others become Stationary.
    void beginFrame();

    // A finger went down; answers its finger id.
    int down(glm::vec2 position, bool fromMouse = false);
    // The finger moved; unknown ids are ignored.
    void move(int fingerId, glm::vec2 position);
    // The finger lifted (Ended) or the system took it away (Canceled).
    void up(int fingerId, bool canceled = false);
    // Cancels every finger still down (focus lost).
    void cancelAll();
    // These touches become the frame's, as they stand (a replayed frame).
    void restore(const std::vector<Touch>& touches);

    // The touches of this frame, in the order the fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* find(int fingerId) const;

private:
    struct Tracked {
        Touch touch;
        glm::vec2 frameStart{0.0f};
        bool pendingEnd = false;  // lifted in the frame it went down: Ended shows next frame
        bool pendingCancel = false;
        bool down = true;
    };
    Tracked* tracked(int fingerId);
    void refreshView();

    std::vector<Tracked> fingers_;
    std::vector<Touch> touches_;
};

}  // namespace engine
