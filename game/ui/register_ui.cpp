#include "game/register.h"

namespace game {

void registerInterfaceComponents() {}

}  // namespace game
