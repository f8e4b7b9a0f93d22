#pragma once
// The preference store of the engine a control scheme runs in, for the schemes' options.
#include <string_view>

#include "engine/core/component.h"

namespace game::controller_store {

// The stored float, or the default when there is no store or no such key.
float readFloat(const engine::Component& owner, std::string_view key, float fallback);
int readInt(const engine::Component& owner, std::string_view key, int fallback);
// Writes at once; nothing happens without a store.
void writeFloat(const engine::Component& owner, std::string_view key, float value);
void writeInt(const engine::Component& owner, std::string_view key, int value);

}  // namespace game::controller_store
