#include "game/register.h"

namespace game {

void registerPlayerComponents() {}

}  // namespace game
