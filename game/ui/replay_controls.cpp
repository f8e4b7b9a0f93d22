/*
 * Works the on-screen controls while a recorded run is being watched. Every frame it asks the
 * RunRecorder whether that is so, matches the bar to the answer, then reads the recorder's live
 * input for taps and keys. Leaving goes through GameMenuManager; the paused state is kept in the
 * recorder, and the icons are derived from it.
 */
#include "game/ui/replay_controls.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/input/input.h"
#include "engine/input/input_frame.h"
#include "engine/ui/ui_system.h"
#include "game/core/run_recorder.h"
#include "game/core/run_state.h"
#include "game/ui/game_menu_manager.h"

namespace game {

namespace {

// Called every frame, so it touches the object just when its state differs.
void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

// The binary search relies on keysPressed being in ascending order.
bool pressedKey(const engine::InputFrame& live, const char* name) {
    const int code = engine::Input::keyCodeFromName(name);
    return std::binary_search(live.keysPressed.begin(), live.keysPressed.end(), code);
}

bool lostFocus(const engine::InputFrame& live) {
    return std::any_of(live.appEvents.begin(), live.appEvents.end(), [](engine::AppEvent event) {
        return event == engine::AppEvent::FocusLost || event == engine::AppEvent::EnteredBackground;
    });
}

}  // namespace

bool ReplayControls::tapped(const engine::InputFrame& live, const engine::Ref<engine::GameObject>& control) const {
    const engine::GameObject* object = control.get();
    const engine::UiSystem* ui = object ? engine::UiSystem::of(*object) : nullptr;
    if (!ui || !object->hasRectTransform() || !object->activeInHierarchy()) return false;
    const auto& element = object->rectTransform<engine::RectTransform>();
    // A fingertip's worth at the least, as the interface's own controls take presses.
    const float scale = ui->canvasScaleOf(*object);
    // The area is in the element's local units, so each touch is converted to them before the
    // test.
    const engine::UiRect area = ui->rectOf(element).grownTo(glm::vec2(ui->fingertipUnits(scale, scale)));
    for (const engine::Touch& touch : live.touches) {
        glm::vec2 local;
        if (touch.phase == engine::TouchPhase::Began && ui->screenPointToLocalPoint(element, touch.position, local) &&
            area.contains(local))
            return true;
    }
    return false;
}

void ReplayControls::onFrame() {
    engine::Engine* e = engine();
    RunRecorder* recorder = e ? RunRecorder::find(*e) : nullptr;
    const bool watching = recorder && recorder->watching();
    setShown(bar, watching);
    if (!watching) return;
    const engine::InputFrame& live = recorder->liveInput();
    // Leaving is tested first and returns, so Escape and P in one frame leave without toggling the
    // pause.
    if (tapped(live, leaveButton) || pressedKey(live, "Escape")) {
        if (GameMenuManager* menus = runStateOf(*this).main<GameMenuManager>().get()) menus->leaveReplay();
        return;
    }
    // One condition means one toggle: P and Space together still flip it once. Losing focus sets
    // the pause instead of flipping it, so a paused replay stays paused.
    if (tapped(live, pauseButton) || tapped(live, runPauseButton) || pressedKey(live, "P") || pressedKey(live, "Space"))
        recorder->setWatchPaused(!recorder->watchPaused());
    else if (lostFocus(live))
        recorder->setWatchPaused(true);
    // Read after the toggle, so the icons change in the same frame: once paused, playIcon shows
    // and pauseIcon hides.
    setShown(pauseIcon, !recorder->watchPaused());
    setShown(playIcon, recorder->watchPaused());
}

}  // namespace game
