#include "game/core/notice.h"

#include <utility>

namespace game {

namespace {
// Wiring set once at registration, as the component registry is; no run state.
NoticeShower& registeredShower() {
    static NoticeShower shower = nullptr;
    return shower;
}
}  // namespace

void setNoticeShower(NoticeShower shower) { registeredShower() = shower; }

void showNotice(engine::Engine& engine, std::string text) {
    if (NoticeShower shower = registeredShower()) shower(engine, std::move(text));
}

}  // namespace game
