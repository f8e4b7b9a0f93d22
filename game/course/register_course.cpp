#include "game/register.h"

namespace game {

void registerCourseComponents() {}

}  // namespace game
