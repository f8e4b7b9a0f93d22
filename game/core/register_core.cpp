#include "game/register.h"

namespace game {

void registerCoreComponents() {}

}  // namespace game
