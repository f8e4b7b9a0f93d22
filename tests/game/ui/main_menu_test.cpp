// The main menu scene as content holds it: screens, the two shops, their dialogs, clearing, the
// keys, and the shop lists against the scene list and the skin templates.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <set>

#include "../screen_rect.h"
#include "engine/core/game_object.h"
#include "engine/platform/application.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_list.h"
#include "engine/ui/ui_system.h"
#include "game/audio/audio_manager.h"
#include "game/core/daily_course.h"
#include "game/core/game_manager.h"
#include "game/core/n_random.h"
#include "game/core/progress.h"
#include "game/core/run_state.h"
#include "game/player/player.h"
#include "game/run/scene_manager.h"
#include "game/ui/main_menu_manager.h"
#include "game/ui/menu_navigator.h"
#include "ui_world.h"

using game::GameManager;
using game::MainMenuManager;
using game::PurchaseButton;

namespace {

// Runs the real menu scene in a test world with a preference store of its own. A test may fill the
// store first, then calls open() and works on the menu and game managers directly or by key
// presses. Results are read from the managers, the scene's objects and the store.
class MainMenu : public ::testing::Test {
protected:
    void open(int gems = 0) {
        // The gems have to be in the store before the scene loads, since the managers take their
        // starting values from it.
        world.store->setInt("EarnedGems", gems);
        world.engine->loadSceneNow("MainMenu");
        world.run(0.2, 1.0 / 60.0);
        // Both pointers belong to the scene just loaded. Another open() renews them; a test that
        // changes scene by other means has to look them up again.
        menu = game::RunState::of(*world.engine).main<game::MainMenuManager>().get();
        game = game::RunState::of(*world.engine).main<game::GameManager>().get();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(game, nullptr);
    }
    PurchaseButton& skin(const std::string& name) { return find(menu->playerButtons, name); }
    PurchaseButton& background(const std::string& name) { return find(menu->bgButtons, name); }
    // Gives a reference into the manager's own list, so a test sees later changes to the item,
    // such as purchased. It stays good only while the scene lives and the list keeps its size. An
    // unknown name throws, which GoogleTest reports as a failure.
    static PurchaseButton& find(std::vector<PurchaseButton>& list, const std::string& name) {
        for (PurchaseButton& item : list)
            if (item.name == name) return item;
        throw std::runtime_error("no shop item " + name);
    }
    // True only if the object and all its parents are active, so a dialog inside a hidden screen
    // does not count as shown.
    static bool shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    // Looks only at the child's own flag, unlike shown(). The marks on a shop item can thus be
    // checked while the shop's screen is closed. An item without a UI object counts as not showing
    // the child.
    static bool childShown(const PurchaseButton& item, const char* child) {
        engine::GameObject* o = item.ui ? item.ui->find(child) : nullptr;
        return o && o->activeSelf();
    }
    void confirm() { menu->purchaseBtn->press(); }
    void pressKey(int key) { world.pressKey(key); }

    uitest::World world;
    MainMenuManager* menu = nullptr;
    GameManager* game = nullptr;
};

// With 50 gems the price of 60 is out of reach; 10 more make exactly 60, which shows that a
// balance equal to the price is enough and leaves 0.
TEST_F(MainMenu, BuyingASkinNeedsItsPriceAndSelectsItAtOnce) {
    open(50);
    PurchaseButton& moon = skin("SKIN_moon");
    ASSERT_EQ(moon.price, 60);
    ASSERT_FALSE(moon.purchased);
    menu->showScreen(game::MainMenuScreen::Skins);
    EXPECT_TRUE(childShown(moon, "Lock"));

    // Ten gems short, so the tap must lead to the dialog about missing gems and not to the one
    // that sells.
    menu->onSkinSelect(moon);
    EXPECT_TRUE(shown(menu->noGemDialog));
    EXPECT_FALSE(shown(menu->purchaseDialog));
    menu->closeDialogs();

    menu->addGem(10);
    menu->onSkinSelect(moon);
    ASSERT_TRUE(shown(menu->purchaseDialog));
    EXPECT_EQ(menu->purchasePrice->text, "60");
    // The dialog names what it sells and shows it.
    EXPECT_EQ(menu->purchaseTitle->text, "Buy Moon?");
    EXPECT_EQ(menu->purchasePicture->sprite, moon.icon);
    ASSERT_NE(moon.icon, nullptr);
    confirm();
    EXPECT_FALSE(shown(menu->purchaseDialog));
    EXPECT_EQ(game->earnedGems, 0);
    EXPECT_TRUE(moon.purchased);
    EXPECT_EQ(world.store->getInt("SKIN_moon", 0), 1);
    // The fallback of -1 tells a stored 0 from a balance that was never written.
    EXPECT_EQ(world.store->getInt("EarnedGems", -1), 0);
    EXPECT_EQ(game->selectedSkinName(), "SKIN_moon");
    EXPECT_FALSE(childShown(moon, "Lock"));
    EXPECT_TRUE(childShown(moon, "Select"));
    // The selection mark moves: the skin selected before must lose it when the new one gains it.
    EXPECT_FALSE(childShown(skin("SKIN_earth"), "Select"));
}

// One confirm button serves every item, so what it does has to be replaced each time the dialog
// opens. Otherwise a purchase given up earlier would go through with the next one.
TEST_F(MainMenu, TheConfirmButtonBuysOnlyTheItemOfTheLastDialog) {
    open(1000);
    PurchaseButton& beach = skin("SKIN_beach");
    PurchaseButton& glass = skin("SKIN_glass");
    menu->onSkinSelect(beach);
    ASSERT_TRUE(shown(menu->purchaseDialog));
    // Closed without buying. Nothing of this offer may be left on the button when the next dialog
    // opens.
    menu->closeDialogs();
    menu->onSkinSelect(glass);
    EXPECT_EQ(menu->purchaseTitle->text, "Buy Glass?");
    confirm();
    EXPECT_TRUE(glass.purchased);
    EXPECT_FALSE(beach.purchased);
    EXPECT_EQ(world.store->getInt("SKIN_beach", 0), 0);
    // Only one price may be gone; with the beach skin bought as well, the balance would be lower.
    EXPECT_EQ(game->earnedGems, 1000 - glass.price);
    // The dialog has been opened twice by now. A listener left over from the first opening would
    // raise this count.
    EXPECT_EQ(menu->purchaseBtn->onClick.listenerCount(), 2u);

    // Tapping the selected skin does nothing more; an owned one is selected without a dialog.
    menu->onSkinSelect(glass);
    EXPECT_FALSE(shown(menu->purchaseDialog));
    menu->onSkinSelect(skin("SKIN_earth"));
    EXPECT_FALSE(shown(menu->purchaseDialog));
    EXPECT_EQ(game->selectedSkinName(), "SKIN_earth");
}

// The first tap on a background that is not owned only buys it. A tap on an owned one goes to the
// loading screen, and the scene changes some frames later.
TEST_F(MainMenu, ABackgroundIsBoughtFirstAndStartedByTheNextTap) {
    open(0);
    // A second background, as the world's scenes add them, priced 40.
    PurchaseButton extra{"Meadow", nullptr, 40, false, {}};
    // With 0 gems against a price of 40 the purchase is refused. After 40 are added the same tap
    // offers it.
    menu->onBGSelect(extra);
    EXPECT_TRUE(shown(menu->noGemDialog));
    menu->closeDialogs();
    menu->addGem(40);
    menu->onBGSelect(extra);
    confirm();
    EXPECT_TRUE(extra.purchased);
    EXPECT_EQ(game->earnedGems, 0);
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Home);  // bought, not started

    // This is the list's own Meadow, free and owned from the start, so the tap starts it without a
    // dialog.
    menu->onBGSelect(background("Meadow"));
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Loading);
    // The loading screen is drawn for a few frames before the load.
    for (int frame = 0; frame < MainMenuManager::kLoadingFramesShown; ++frame) {
        world.engine->runFrame(1.0 / 60.0);
        EXPECT_EQ(world.engine->scene().name(), "MainMenu") << frame;
        EXPECT_TRUE(shown(menu->menuLoading)) << frame;
    }
    world.run(0.05, 1.0 / 60.0);
    EXPECT_EQ(world.engine->scene().name(), "Meadow");
    // The menu and game pointers belonged to the scene that has gone, so the player is looked up
    // through the run state.
    ASSERT_TRUE(game::RunState::of(*world.engine).main<game::Player>());
    // No skin was chosen in this test, so the ball must be the free one.
    EXPECT_EQ(game::RunState::of(*world.engine).main<game::Player>()->gameObject().name(), "SKIN_earth");
}

// Clearing has to reach the items, the gems, the best score and the selection, both in memory and
// in the store. The first item of each list is free and stays owned.
TEST_F(MainMenu, ClearingLeavesTheFirstItemOfEachListOwnedAndSelectsTheFreeSkin) {
    world.store->setInt("SKIN_earth", 0);  // even a first item stored as not owned comes back
    // Stored before open(), so that there is a best score to clear.
    world.store->setFloat("BestScore", 42.5f);
    open(900);
    // Buys directly, without the dialog, so the test starts from a skin that is both owned and
    // selected.
    menu->purchaseSkin(skin("SKIN_chrome"));
    ASSERT_EQ(game->selectedSkinName(), "SKIN_chrome");
    menu->askClearProgress();
    EXPECT_TRUE(shown(menu->clearDialog));
    EXPECT_TRUE(skin("SKIN_chrome").purchased);  // asking alone clears nothing
    menu->clearProgress();
    EXPECT_FALSE(shown(menu->clearDialog));
    for (std::vector<PurchaseButton>* list : {&menu->playerButtons, &menu->bgButtons})
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Index 0 is the only one that may be owned. The store must hold 1 for it and a
            // written 0 for the rest; the fallback of -1 would give away a missing entry.
            EXPECT_EQ((*list)[i].purchased, i == 0) << (*list)[i].name;
            EXPECT_EQ(world.store->getInt((*list)[i].name, -1), i == 0 ? 1 : 0) << (*list)[i].name;
        }
    EXPECT_EQ(game->earnedGems, 0);
    EXPECT_FLOAT_EQ(game->bestScore, 0.0f);
    // A selected skin that is no longer owned would roll in the next run: the free one is selected.
    EXPECT_EQ(game->selectedSkinName(), "SKIN_earth");
    EXPECT_EQ(world.store->getString("SelectedSkin", ""), "SKIN_earth");
    EXPECT_TRUE(childShown(skin("SKIN_earth"), "Select"));
    EXPECT_FALSE(childShown(skin("SKIN_chrome"), "Select"));
    // The shown numbers get four seconds to reach their new values before they are read.
    world.run(4.0, 1.0 / 30.0);
    EXPECT_EQ(menu->earnedGemsText->uiText->text, "0");
    EXPECT_EQ(menu->bestScoreText->uiText->text, "0.00m");
}

// The stored selection counts only if the skin's own flag says it is owned. A flag of 0, a missing
// flag and a name that no skin has all lead to the free skin.
TEST_F(MainMenu, AStoredSkinThatIsNotOwnedGivesWayToTheFreeOneAtStart) {
    struct Case {
        const char* selected;
        int ownedFlag;  // stored under the skin's name; -1: never stored
        const char* expected;
    };
    // The order matters: all cases share one store, and no step here removes a flag. The case
    // without a flag for the moon skin must come before those that write one.
    for (const Case& c : {Case{"SKIN_moon", -1, "SKIN_earth"}, Case{"SKIN_moon", 0, "SKIN_earth"},
                          Case{"SKIN_moon", 1, "SKIN_moon"}, Case{"SKIN_nothing", -1, "SKIN_earth"}}) {
        SCOPED_TRACE(std::string(c.selected) + " flag " + std::to_string(c.ownedFlag));
        world.store->setString("SelectedSkin", c.selected);
        if (c.ownedFlag >= 0) world.store->setInt(c.selected, c.ownedFlag);
        // Each case loads the scene again, because the check belongs to its start.
        open();
        EXPECT_EQ(game->selectedSkinName(), c.expected);
        // The correction is written back too, so the store does not keep naming a skin that is not
        // owned.
        EXPECT_EQ(world.store->getString("SelectedSkin", ""), c.expected);
    }
}

// A daily session begins with startDaily and ends with startGame. Only while it is on may a
// distance be recorded as the day's best.
TEST_F(MainMenu, TheDailyEntryShowsTheDaysBestAndStartsTheDaysCourseUntilPlay) {
    // A fixed day keeps the test independent of the clock, and the store's keys are built from it:
    // DailyBest-2027-01-03.
    const game::CalendarDay day{2027, 1, 3};
    world.engine->setService(std::make_shared<game::DailyCourse>(day, false));  // as --date sets it
    world.store->setFloat("DailyBest-2027-01-03", 84.5f);
    // Higher than the 84.5 of the day itself, so it would show if the menu took the largest value
    // or the wrong date.
    world.store->setFloat("DailyBest-2027-01-02", 300.0f);  // another day's
    open();
    EXPECT_EQ(menu->dailyBestText->text, "Today's best 84.50m");
    // January 4 has no stored best, so the text must change to the invitation as soon as it is
    // refreshed, without a reload.
    world.engine->setService(std::make_shared<game::DailyCourse>(game::CalendarDay{2027, 1, 4}, false));
    menu->updateTexts();
    EXPECT_EQ(menu->dailyBestText->text, "A new course every day");
    world.engine->setService(std::make_shared<game::DailyCourse>(day, false));

    menu->startDaily("NoSuchScene");  // stays in the menu, no daily session
    EXPECT_FALSE(world.engine->service<game::DailyCourse>()->playing());
    menu->startDaily("Meadow");
    world.run(0.2, 1.0 / 60.0);
    EXPECT_EQ(world.engine->scene().name(), "Meadow");
    const game::DailyCourse* daily = world.engine->service<game::DailyCourse>();
    ASSERT_TRUE(daily && daily->playing());
    EXPECT_EQ(daily->day(), day);
    // Back in the menu, Play plays an ordinary course: the day's best stays the day's.
    world.engine->loadSceneNow("MainMenu");
    world.run(0.2, 1.0 / 60.0);
    // The reload replaced the menu, so the old pointer is no longer good.
    menu = game::RunState::of(*world.engine).main<game::MainMenuManager>().get();
    menu->startGame("Meadow");
    // The session ends with the call itself; no frame has run since.
    EXPECT_FALSE(world.engine->service<game::DailyCourse>()->playing());
    // 500 would beat the stored 84.5, so the unchanged value below shows that nothing is recorded
    // outside a daily session.
    game::Progress::of(*world.engine).recordDailyBest(500.0f);
    EXPECT_FLOAT_EQ(world.store->getFloat("DailyBest-2027-01-03", -1.0f), 84.5f);
    // This generator is not tied to the test's world. Feeding it from the clock keeps later tests
    // from going on with numbers left by the daily course.
    game::nRandom::feedFromClock();
}

// changeMenu takes a plain number, so values outside 0 to 5 have to lead somewhere: they lead to
// Home.
TEST_F(MainMenu, ChangeMenuShowsOneScreenAndFallsBackToHome) {
    open();
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Home);
    EXPECT_TRUE(shown(menu->menuHome));
    // The order must follow the numbers of the screens, since the loop compares an index in this
    // list with the number given to changeMenu.
    const engine::Ref<engine::GameObject> screens[] = {menu->menuHome,     menu->menuSkin, menu->menuBg,
                                                       menu->menuSettings, menu->menuInfo, menu->menuLoading};
    // -1 comes straight after 5, so the fallback has to leave the loading screen for Home. 7 is
    // then tried from Home itself.
    for (int m : {1, 2, 3, 4, 5, -1, 7}) {
        menu->changeMenu(m);
        const int expected = m >= 0 && m <= 5 ? m : 0;
        EXPECT_EQ(static_cast<int>(menu->currentMenu()), expected) << m;
        // Checks all six screens each time, so one left open beside the right one is found as
        // well.
        for (int s = 0; s < 6; ++s) EXPECT_EQ(shown(screens[s]), s == expected) << "menu " << m << " screen " << s;
    }
    // Six skins at 170 units each, plus one.
    EXPECT_EQ(menu->playerButtons.size(), 6u);
    // The width is 170 * (6 + 1) = 1190.
    EXPECT_FLOAT_EQ(menu->playerBtnContent->sizeDelta().x, 170.0f * 7.0f);
}

// Each press takes one step back: first the dialog, then the screen, and on Home it opens the quit
// dialog. A further press closes that dialog and does not quit.
TEST_F(MainMenu, EscapeClosesADialogGoesBackAScreenAndAsksBeforeQuitting) {
    open(0);
    menu->showScreen(game::MainMenuScreen::Skins);
    // With 0 gems, the tap on a skin that costs something opens the dialog that Escape has to
    // close first.
    menu->onSkinSelect(skin("SKIN_burning"));
    ASSERT_TRUE(shown(menu->noGemDialog));
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(shown(menu->noGemDialog));
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Skins);
    pressKey(SDLK_ESCAPE);
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Home);
    pressKey(SDLK_ESCAPE);
    EXPECT_TRUE(shown(menu->quitDialog));
    EXPECT_FALSE(world.engine->quitRequested());
    pressKey(SDLK_ESCAPE);
    EXPECT_FALSE(shown(menu->quitDialog));
    EXPECT_FALSE(world.engine->quitRequested());
}

// The first key press only makes the focus visible and does not move it. Tests that step with the
// arrows have to allow for that extra press.
TEST_F(MainMenu, ArrowsMoveAVisibleFocusAndEnterActivatesIt) {
    open(0);
    auto* navigator = world.find("Menu").getComponent<game::MenuNavigator>();
    ASSERT_NE(navigator, nullptr);
    // The focus waits on Play from the start, unseen until a key is used.
    ASSERT_NE(navigator->focused(), nullptr);
    EXPECT_EQ(navigator->focused()->name(), "PlayButton");
    EXPECT_FALSE(navigator->focusFrame->activeSelf());
    pressKey(SDLK_DOWN);
    EXPECT_EQ(navigator->focused()->name(), "PlayButton") << "the first key only shows the focus";
    EXPECT_TRUE(navigator->focusFrame->activeSelf());
    // Down from Play reaches the row below it in its middle, Daily; Skins lies to its left.
    pressKey(SDLK_DOWN);
    EXPECT_EQ(navigator->focused()->name(), "DailyButton");
    pressKey(SDLK_LEFT);
    ASSERT_EQ(navigator->focused()->name(), "SkinsButton");
    pressKey(SDLK_RETURN);
    EXPECT_EQ(menu->currentMenu(), game::MainMenuScreen::Skins);
    // The new screen starts at its first item; back home, the focus is where it left.
    world.run(0.05, 1.0 / 60.0);
    ASSERT_NE(navigator->focused(), nullptr);
    EXPECT_EQ(navigator->focused()->name(), "SKIN_earth");
    EXPECT_TRUE(navigator->focusFrame->activeSelf());
    pressKey(SDLK_ESCAPE);
    world.run(0.05, 1.0 / 60.0);
    // The focus returns to the button that led away and not to Play, where it was at the start.
    EXPECT_EQ(navigator->focused()->name(), "SkinsButton");
}

TEST_F(MainMenu, EveryScreenAndDialogOpensWithTheFocusOnItsFirstControlOrSafeAnswer) {
    // 100 gems cover the moon skin's price of 60 but not the burning one, so the cases below reach
    // both the purchase dialog and the refusal.
    open(100);
    auto* navigator = world.find("Menu").getComponent<game::MenuNavigator>();
    ASSERT_NE(navigator, nullptr);
    struct Case {
        const char* what;
        std::function<void()> open;
        const char* focused;  // name and parent's parent's name (a dialog's card lies in the dialog)
    };
    // The cases run in this order on one menu, and each dialog opens over the screen left by the
    // case before. Where a dialog would delete progress or quit, the focus must be on Cancel, so a
    // hasty Enter does no harm.
    const Case cases[] = {
        {"skins", [&] { menu->showScreen(game::MainMenuScreen::Skins); }, "SKIN_earth"},
        {"purchase", [&] { menu->onSkinSelect(skin("SKIN_moon")); }, "PurchaseDialog/BuyButton"},
        {"no gems", [&] { menu->onSkinSelect(skin("SKIN_burning")); }, "NoGemDialog/OkButton"},
        {"backgrounds", [&] { menu->showScreen(game::MainMenuScreen::Backgrounds); }, "Meadow"},
        {"settings", [&] { menu->showScreen(game::MainMenuScreen::Settings); }, "SfxSlider"},
        {"clear", [&] { menu->askClearProgress(); }, "ClearDialog/CancelButton"},
        {"about", [&] { menu->showScreen(game::MainMenuScreen::Info); }, "SdlLink"},
        {"home", [&] { menu->showScreen(game::MainMenuScreen::Home); }, "PlayButton"},
        {"quit", [&] { menu->askQuit(); }, "QuitDialog/CancelButton"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Removes the dialog of the case before, which would otherwise keep the focus.
        menu->closeDialogs();
        c.open();
        // The navigator gets a few frames to notice the new screen or dialog before its focus is
        // read.
        world.run(0.05, 1.0 / 60.0);
        engine::GameObject* focus = navigator->focused();
        ASSERT_NE(focus, nullptr);
        std::string name = focus->name();
        // A button lies in a card and the card in its dialog, so two steps up give the dialog's
        // name, as in QuitDialog/CancelButton. This tells apart buttons of the same name, such as
        // the two Cancel buttons.
        if (focus->parent() && focus->parent()->parent() && std::string(c.focused).find('/') != std::string::npos)
            name = focus->parent()->parent()->name() + "/" + name;
        EXPECT_EQ(name, c.focused);
    }
}

TEST_F(MainMenu, AFocusedCardScrollsWhollyIntoViewAndTheWheelScrollsTheList) {
    open(0);
    auto* navigator = world.find("Menu").getComponent<game::MenuNavigator>();
    menu->showScreen(game::MainMenuScreen::Backgrounds);
    world.run(0.05, 1.0 / 60.0);
    engine::UiSystem& ui = *world.engine->scene().system<engine::UiSystem>();
    auto screenRect = [&](const engine::GameObject& object) { return gametest::screenRectOf(ui, object); };
    const engine::GameObject& list = world.find("Menu/Canvas/Backgrounds/List");
    // Taken once, since scrolling moves the cards and not the frame around them.
    const engine::UiRect window = screenRect(list);
    // Every card in turn, the last one (off the list's right edge at first) among them.
    pressKey(SDLK_RIGHT);
    // The key press before the loop only showed the focus, so the first card still has it. Each
    // pass then checks one card and moves on to the next.
    for (const PurchaseButton& item : menu->bgButtons) {
        SCOPED_TRACE(item.name);
        ASSERT_EQ(navigator->focused(), item.ui.get());
        const engine::UiRect card = screenRect(*item.ui);
        EXPECT_GE(card.min.x, window.min.x);
        EXPECT_LE(card.max().x, window.max().x);
        pressKey(SDLK_RIGHT);
        world.run(0.05, 1.0 / 60.0);
    }
    // The wheel over the list turns it back towards its start; away from the list it does nothing.
    auto* scroll = list.getComponent<engine::ScrollList>();
    const float scrolled = scroll->offset();
    // Offset 0 is the start of the list and scrolling on makes it negative. Were it still 0 here,
    // the wheel would have nothing to turn back.
    ASSERT_LT(scrolled, 0.0f);
    engine::Input& input = engine::Input::of(*world.engine);
    // The first point is near the bottom of the screen, off the list, and the second is in its
    // middle. The wheel turns the same amount at both.
    for (const glm::vec2 at : {glm::vec2(window.center().x, 5.0f), window.center()}) {
        // Input is cleared before and after the turn, so each turn counts for a single frame and
        // does not run on into the next.
        input.beginFrame();
        input.injectWheel({0.0f, 1.0f}, at);
        world.engine->runFrame(1.0 / 60.0);
        input.beginFrame();
    }
    // Just one step for two turns, held at 0. With an offset of -50 and a step of 80, say, the
    // list would stop at 0 and not at 30.
    EXPECT_FLOAT_EQ(scroll->offset(), std::min(0.0f, scrolled + scroll->wheelStep));
}

TEST_F(MainMenu, TheInfoLinksGoToTheDesktopsHandlerAndTheBackgroundListFitsItsButtons) {
    // Set before the scene loads, and kept as a reference so the test can read back which links
    // were opened.
    auto& application = world.engine->setService(std::make_shared<engine::Application>(false));
    open();
    menu->showScreen(game::MainMenuScreen::Info);
    world.find("Menu/Canvas/Info/Card/SdlLink").getComponent<engine::Button>()->press();
    ASSERT_EQ(application.openedLinks().size(), 1u);
    EXPECT_EQ(application.openedLinks()[0], "https://www.libsdl.org");
    EXPECT_TRUE(application.autorotation().landscapeLeft && application.autorotation().landscapeRight);
    EXPECT_FALSE(application.autorotation().portrait || application.autorotation().portraitUpsideDown);

    // The background buttons stand in a row, and the list's content is as wide as the row.
    menu->showScreen(game::MainMenuScreen::Backgrounds);
    world.engine->scene().system<engine::UiSystem>()->updateLayout();
    const auto& content = *menu->bgBtnContent;
    // Follows the row from left to right as a running edge with gaps of 30. A first button 200
    // wide would have its centre at 130, and the next would begin at 260.
    float expected = 30.0f;
    for (const PurchaseButton& bg : menu->bgButtons) {
        const auto& rt = bg.ui->rectTransform<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rt.anchoredPosition().x, expected + rt.sizeDelta().x * 0.5f) << bg.name;
        expected += rt.sizeDelta().x + 30.0f;
    }
    // After the loop the edge includes the gap behind the last button, so the content has the same
    // margin at both ends.
    EXPECT_FLOAT_EQ(content.sizeDelta().x, expected);
}

// The shops, the scene list and the skin templates are kept apart and joined only by name. This
// finds an entry added to or renamed in one and not the others.
TEST_F(MainMenu, TheShopsMatchTheSceneListAndTheSkinTemplates) {
    open();
    const auto& scenes = world.engine->project().scenes;
    // front() is undefined on an empty vector, so the test has to stop here if there are no
    // backgrounds.
    ASSERT_FALSE(menu->bgButtons.empty());
    EXPECT_EQ(menu->bgButtons.front().name, "Meadow");
    EXPECT_TRUE(menu->bgButtons.front().purchased);
    EXPECT_EQ(menu->bgButtons.front().price, 0);
    for (const PurchaseButton& bg : menu->bgButtons) {
        // Index 0 is the menu itself. With value_or(0) an unknown name fails in the same way as an
        // entry that points to the menu.
        EXPECT_TRUE(world.engine->project().sceneIndex(bg.name).value_or(0) > 0) << bg.name << " is no game scene";
        EXPECT_NE(bg.icon, nullptr) << bg.name;
    }
    // Every game scene (all but the menu; the tests' fixtures aside) is on sale.
    for (std::size_t i = 1; i < scenes.size(); ++i) {
        // rfind with position 0 can match only at the start, so this skips exactly the names that
        // begin with test_.
        if (scenes[i].rfind("test_", 0) == 0) continue;
        EXPECT_NO_THROW(background(scenes[i])) << scenes[i] << " has no background button";
    }
    ASSERT_GE(menu->playerButtons.size(), 6u);
    // The fallback skin must be the first in the list, because the first item is the one that
    // clearing leaves owned.
    EXPECT_EQ(menu->playerButtons.front().name, GameManager::kDefaultSkin);
    EXPECT_TRUE(menu->playerButtons.front().purchased);
    std::set<const engine::Material*> looks;
    for (const PurchaseButton& item : menu->playerButtons) {
        // A shop item's name doubles as its template's name, so renaming either one breaks the
        // link.
        const engine::GameObject* ball = world.engine->templates().find("Prefabs/Players/" + item.name);
        ASSERT_NE(ball, nullptr) << item.name;
        EXPECT_NE(ball->getComponent<game::Player>(), nullptr) << item.name;
        EXPECT_NE(item.icon, nullptr) << item.name;
        // Collects the material pointers. Two skins that share a material add only one entry, and
        // the sizes compared below then differ.
        looks.insert(ball->getComponent<engine::Renderer>()->sharedMaterial().get());
    }
    EXPECT_EQ(looks.size(), menu->playerButtons.size()) << "every skin has a look of its own";
}

}  // namespace
