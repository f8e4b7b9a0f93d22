#pragma once
// Notices: a short message for the player ("Tilt calibrated"), said by the parts below the
// interface without knowing how it shows. The interface registers the way it shows them (its
// toast) once at start, as it registers its components; until then a notice shows nowhere.
#include <string>

namespace engine {
class Engine;
}

namespace game {

using NoticeShower = void (*)(engine::Engine&, std::string);

// Called by the interface's registration.
void setNoticeShower(NoticeShower shower);
// Shows `text` in `engine` the registered way.
void showNotice(engine::Engine& engine, std::string text);

}  // namespace game
