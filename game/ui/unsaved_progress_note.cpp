/*
 * On each enabling, sets the note's visibility from whether the preference store is saving;
 * without an engine or a store the note is hidden.
 */
#include "game/ui/unsaved_progress_note.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"

namespace game {

bool UnsavedProgressNote::progressUnsaved() const {
    engine::Engine* e = engine();
    const engine::PreferenceStore* store = e ? e->service<engine::PreferenceStore>() : nullptr;
    return store && !store->saving();
}

void UnsavedProgressNote::onEnable() {
    if (engine::GameObject* shown = note.get()) shown->setActive(progressUnsaved());
}

}  // namespace game
