/*
 * Plays the interface click on a pointer click, unless a Selectable on the same object is not
 * interactable; without one it still plays.
 */
#include "game/ui/click_sound.h"

#include "engine/core/game_object.h"
#include "engine/ui/selectable.h"
#include "game/audio/audio_manager.h"
#include "game/core/run_state.h"

namespace game {

void ClickSound::onPointerClick(const engine::PointerEvent&) {
    const engine::Selectable* control = gameObject().getComponent<engine::Selectable>();
    if (control && !control->isInteractable()) return;
    AudioManager::playClickOf(runStateOf(*this));
}

}  // namespace game
