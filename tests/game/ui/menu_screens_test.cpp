// A menu's screens as units: the order a switch runs the hooks in, which panel shows, and the
// back key on a screen without a way back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/ui/menu_screens.h"

namespace {

enum class Page { First, Second };

struct Menu {
    engine::Ref<engine::GameObject> first, second;
    std::string log;
    void enterFirst() { log += "enter1 "; }
    void leaveFirst() { log += "leave1 "; }
    void updateFirst() { log += "update1 "; }
    void backFirst() { log += "back1 "; }
    void enterSecond() { log += "enter2 "; }
};

const game::ScreenUnit<Menu> kUnits[] = {
    {&Menu::first, &Menu::enterFirst, &Menu::leaveFirst, &Menu::updateFirst, &Menu::backFirst},
    {&Menu::second, &Menu::enterSecond, nullptr, nullptr, nullptr},
};

TEST(MenuScreens, ASwitchLeavesTheShownScreenThenShowsAndEntersTheNext) {
    engine::Engine engine(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
    Menu menu;
    menu.first = &engine.scene().createObject("First");
    menu.second = &engine.scene().createObject("Second");
    game::MenuScreens<Menu, Page> screens{kUnits};

    screens.show(menu, Page::First);
    screens.update(menu);
    EXPECT_TRUE(screens.back(menu));
    screens.show(menu, Page::Second);
    screens.update(menu);  // no update hook: nothing
    EXPECT_FALSE(screens.back(menu));  // no way back
    EXPECT_EQ(menu.log, "leave1 enter1 update1 back1 leave1 enter2 ");
    EXPECT_EQ(screens.current(), Page::Second);
    EXPECT_FALSE(menu.first->activeSelf());
    EXPECT_TRUE(menu.second->activeSelf());

    screens.showPanel(menu, Page::First);  // the panel alone, without the hooks
    EXPECT_EQ(menu.log, "leave1 enter1 update1 back1 leave1 enter2 ");
    EXPECT_TRUE(menu.first->activeSelf());
    EXPECT_FALSE(menu.second->activeSelf());
}

}  // namespace
