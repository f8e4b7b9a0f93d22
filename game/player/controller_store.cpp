#include "game/player/controller_store.h"

#include "engine/core/engine.h"
#include "engine/platform/preference_store.h"

namespace game::controller_store {

namespace {

engine::PreferenceStore* storeOf(const engine::Component& owner) {
    engine::Engine* e = owner.engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

}  // namespace

float readFloat(const engine::Component& owner, std::string_view key, float fallback) {
    engine::PreferenceStore* store = storeOf(owner);
    return store ? store->getFloat(key, fallback) : fallback;
}

int readInt(const engine::Component& owner, std::string_view key, int fallback) {
    engine::PreferenceStore* store = storeOf(owner);
    return store ? store->getInt(key, fallback) : fallback;
}

void writeFloat(const engine::Component& owner, std::string_view key, float value) {
    if (engine::PreferenceStore* store = storeOf(owner)) store->setFloat(key, value);
}

void writeInt(const engine::Component& owner, std::string_view key, int value) {
    if (engine::PreferenceStore* store = storeOf(owner)) store->setInt(key, value);
}

}  // namespace game::controller_store
