#pragma once
// Deep copies of object trees, as templates are instantiated.
#include <memory>

#include "engine/core/game_object.h"

namespace engine {

// A detached copy of `original` and its descendants: names, layers, active flags, placements,
// and every component's authored fields. References that pointed into the original tree point
// into the copy; references to anything outside stay as they were. No hook runs.
// Every component type must be registered with ComponentRegistry (std::logic_error otherwise).
std::unique_ptr<GameObject> cloneTree(const GameObject& original);

}  // namespace engine
