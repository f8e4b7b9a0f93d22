#pragma once
// The preference store of the engine a control scheme runs in, for the schemes' options.
#include <string_view>

#include "engine/core/component.h"

namespace game::controller_store {

// The stored number within [min, max], or the default when there is no store or no such key,
// and (with one line naming the key) when the stored value is unusable.
float readFloat(const engine::Component& owner, std::string_view key, float fallback, float min, float max);
int readInt(const engine::Component& owner, std::string_view key, int fallback, int min, int max);
// Writes at once; nothing happens without a store.
void writeFloat(const engine::Component& owner, std::string_view key, float value);
void writeInt(const engine::Component& owner, std::string_view key, int value);

}  // namespace game::controller_store
