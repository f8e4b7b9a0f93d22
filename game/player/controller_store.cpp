/*
 * Finds the preference store through the owner's engine on each call and keeps no pointer to it
 * between calls.
 */
#include "game/player/controller_store.h"

#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"
#include "game/core/stored_number.h"

namespace game::controller_store {

namespace {

// Null when the owner has no engine or the engine has no such service, so callers must allow for
// it.
engine::PreferenceStore* storeOf(const engine::Component& owner) {
    engine::Engine* e = owner.engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

}  // namespace

float readFloat(const engine::Component& owner, std::string_view key, float fallback, float min, float max) {
    // The store may be null here; the fallback for that case comes from readStoredFloat.
    return readStoredFloat(storeOf(owner), key, fallback, min, max);
}

int readInt(const engine::Component& owner, std::string_view key, int fallback, int min, int max) {
    return readStoredInt(storeOf(owner), key, fallback, min, max);
}

void writeFloat(const engine::Component& owner, std::string_view key, float value) {
    if (engine::PreferenceStore* store = storeOf(owner)) store->setFloat(key, value);
}

void writeInt(const engine::Component& owner, std::string_view key, int value) {
    if (engine::PreferenceStore* store = storeOf(owner)) store->setInt(key, value);
}

}  // namespace game::controller_store
