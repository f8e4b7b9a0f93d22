/*
 * Makes the audio manager available by component name, and its click by action name, through one
 * registration call.
 */
#include "engine/core/component_registry.h"
#include "engine/ui/ui_call.h"
#include "game/audio/audio_manager.h"
#include "game/register.h"

namespace game {

void registerAudioComponents() {
    engine::ComponentRegistry::add<AudioManager>("AudioManager");
    // The buttons' click.
    engine::UiActions::add("AudioManager.PlayClick", &AudioManager::playClick);
}

}  // namespace game
