#pragma once
// MenuScreens: a menu's screens as units, one row of a table each: the panel the screen shows and
// its hooks, members of the menu: enter when it opens, leave when another replaces it, update
// each frame while it shows, back on the back key. A null hook does nothing; a null back means
// the screen has no way back. Switching leaves the shown screen, hides every panel, then shows
// the new one and enters it, so that what a screen does lives in its row.
#include <cstddef>
#include <span>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace game {

template <class Menu>
struct ScreenUnit {
    using Hook = void (Menu::*)();
    engine::Ref<engine::GameObject> Menu::*panel = nullptr;
    Hook enter = nullptr;
    Hook leave = nullptr;
    Hook update = nullptr;
    Hook back = nullptr;
};

// `Screen` numbers the rows of the table: an enum class from 0.
template <class Menu, class Screen>
class MenuScreens {
public:
    using Unit = ScreenUnit<Menu>;
    explicit MenuScreens(std::span<const Unit> units) : units_(units) {}

    Screen current() const { return current_; }
    std::size_t count() const { return units_.size(); }

    void show(Menu& menu, Screen screen) {
        run(menu, unit(current_).leave);
        showPanel(menu, screen);
        run(menu, unit(screen).enter);
    }
    // Hides every panel and shows `screen`'s, without the hooks.
    void showPanel(Menu& menu, Screen screen) {
        for (const Unit& each : units_)
            if (engine::GameObject* panel = (menu.*each.panel).get()) panel->setActive(false);
        current_ = screen;
        if (engine::GameObject* panel = (menu.*unit(screen).panel).get()) panel->setActive(true);
    }
    void update(Menu& menu) { run(menu, unit(current_).update); }
    // The back key on the shown screen; false when it has no way back.
    bool back(Menu& menu) {
        if (!unit(current_).back) return false;
        run(menu, unit(current_).back);
        return true;
    }

private:
    const Unit& unit(Screen screen) const { return units_[static_cast<std::size_t>(screen)]; }
    static void run(Menu& menu, typename Unit::Hook hook) {
        if (hook) (menu.*hook)();
    }

    std::span<const Unit> units_;
    Screen current_{};
};

}  // namespace game
