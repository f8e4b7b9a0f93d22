/*
 * Runs the main menu: it switches screens, sells skins and backgrounds, and starts runs. Creation
 * registers the menu in the run state, clones a button for each shop item and makes sure the
 * selected skin is an owned one. A tap on an item the player lacks leads through a balance check
 * and a confirm dialog to buy, which leaves the decision to Progress and copies the resulting
 * balance into the shared GameManager. Screen changes go through changeMenu to screens_, which
 * works from the table in screenUnits. Starting a run sets or ends the daily course first, then
 * shows the loading screen, and loads the scene a few frames later.
 */
#include "game/ui/main_menu_manager.h"

#include <cctype>
#include <climits>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/application.h"
#include "engine/platform/preference_store.h"
#include "engine/ui/ui_image.h"
#include "game/audio/audio_manager.h"
#include "game/core/daily_course.h"
#include "game/core/game_manager.h"
#include "game/core/progress.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"
#include "game/ui/number_format.h"

namespace game {

namespace {

void setShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

bool isShown(const engine::Ref<engine::GameObject>& object) { return object && object->activeSelf(); }

// An item whose button was not cloned has no ui, and a missing child is skipped, so templates may
// leave parts out.
void setChildShown(const PurchaseButton& item, std::string_view path, bool shown) {
    if (engine::GameObject* ui = item.ui.get())
        if (engine::GameObject* child = ui->find(path)) child->setActive(shown);
}

// Without a GameManager the balance counts as 0, so an item with a price above 0 leads to the
// no-gems dialog.
int balance(const RunState& run) {
    const GameManager* game = run.main<GameManager>().get();
    return game ? game->earnedGems : 0;
}

// Only the first letter is raised: "SKIN_red_ball" becomes "Red_ball". The cast to unsigned char
// matters because std::toupper is undefined for negative values, and a name of just the prefix
// leaves an empty string, hence the check.
std::string shownName(const std::string& name) {
    constexpr std::string_view kSkinPrefix = "SKIN_";
    std::string shown = name.starts_with(kSkinPrefix) ? name.substr(kSkinPrefix.size()) : name;
    if (!shown.empty()) shown[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(shown[0])));
    return shown;
}

}  // namespace

void MainMenuManager::onCreate() {
    runStateOf(*this).setMain(*this);
    if (engine::Engine* e = engine())
        if (engine::Application* application = e->service<engine::Application>())
            application->setAutorotation({.landscapeLeft = true, .landscapeRight = true, .portrait = false,
                                          .portraitUpsideDown = false});
    buildShopList(playerButtons, playerButtonPrefab.get(), playerBtnContent.get(), true);
    // One interval more than there are items: 5 skins at 170 give a width of 1020. The height
    // stays as authored.
    if (engine::RectTransform* content = playerBtnContent.get())
        content->setSizeDelta({playerButtonInterval * static_cast<float>(playerButtons.size() + 1), content->sizeDelta().y});
    buildShopList(bgButtons, bgButtonPrefab.get(), bgBtnContent.get(), false);
    // Has to follow the building of the skin list, which reads the purchased flags this check
    // relies on.
    keepSelectedSkinOwned();
    scheduleAd();
}

void MainMenuManager::onStart() {
    changeMenu(-1);
    updateTexts();
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->switchToMenuMusic();
}

// The back key comes first, so a screen change it causes is made before the screens' update of the
// same frame.
void MainMenuManager::onFrame() {
    handleBackKey();
    screens_.update(*this);
}

void MainMenuManager::onDestroy() {
    runStateOf(*this).releaseMain(*this);
}

void MainMenuManager::buildShopList(std::vector<PurchaseButton>& items, const engine::GameObject* prefab,
                                    engine::RectTransform* content, bool skins) {
    engine::Engine* e = engine();
    const engine::PreferenceStore* store = e ? e->service<engine::PreferenceStore>() : nullptr;
    for (std::size_t index = 0; index < items.size(); ++index) {
        PurchaseButton& item = items[index];
        // Read ahead of the prefab check, so ownership is right even when no buttons can be made.
        // A stored number above 0 means owned, and the authored flag applies only as the default.
        item.purchased = readStoredInt(store, item.name, item.purchased ? 1 : 0, INT_MIN, INT_MAX) > 0;
        if (!prefab || !e) continue;
        engine::GameObject& clone = e->instantiate(*prefab, content);
        // Named after its item, so that scripts and tests find the button by the item's name.
        clone.setName(item.name);
        item.ui = &clone;
        engine::GameObject* picture = skins ? clone.find("Image") : &clone;
        if (engine::UiImage* image = picture ? picture->getComponent<engine::UiImage>() : nullptr) image->sprite = item.icon;
        // Buttons may carry the item's name for the player: "Glass" for "SKIN_glass", a background's scene name.
        if (engine::GameObject* caption = clone.find(skins ? "Name" : "Caption"))
            if (auto* label = caption->getComponent<engine::UiText>()) label->setText(shownName(item.name));
        if (engine::GameObject* price = clone.find("Lock/PriceArea/Price"))
            if (auto* label = price->getComponent<engine::UiText>()) label->setText(std::to_string(item.price));
        if (auto* button = clone.getComponent<engine::Button>()) {
            // The lists are not resized after creation, so the index stays good.
            std::vector<PurchaseButton>* list = &items;
            if (skins)
                button->onClick.addListener([this, list, index] { onSkinSelect((*list)[index]); });
            else
                button->onClick.addListener([this, list, index] { onBGSelect((*list)[index]); });
        }
    }
}

// The row order is the screen number, so a new screen needs its row at the same place as its enum
// value. A null entry means no hook for that step. The table is static because the returned span
// only points at it.
std::span<const ScreenUnit<MainMenuManager>> MainMenuManager::screenUnits() {
    using M = MainMenuManager;
    // Each row: panel, enter, leave, update, back.
    static const ScreenUnit<M> units[kMainMenuScreenCount] = {
        {&M::menuHome, &M::showMenuBanner, nullptr, nullptr, &M::askQuit},
        {&M::menuSkin, &M::updatePlayerButtons, nullptr, nullptr, &M::goHome},
        {&M::menuBg, &M::updateBGButtons, nullptr, nullptr, &M::goHome},
        {&M::menuSettings, &M::hideMenuBanner, nullptr, nullptr, &M::goHome},
        {&M::menuInfo, &M::hideMenuBanner, nullptr, nullptr, &M::goHome},
        {&M::menuLoading, &M::hideMenuBanner, nullptr, nullptr, nullptr},  // a load is under way: no way back
    };
    return units;
}

// Every number from 0 up plays the click, including those from showScreen, so goHome and loadGame
// click as well. Negative numbers, as used by onStart, show home silently.
void MainMenuManager::changeMenu(int menu) {
    if (menu >= 0) AudioManager::playClickOf(runStateOf(*this));
    if (menu >= kMainMenuScreenCount) {
        // An unknown screen shows home and leaves the banner as it was.
        screens_.showPanel(*this, MainMenuScreen::Home);
        return;
    }
    screens_.show(*this, menu < 0 ? MainMenuScreen::Home : static_cast<MainMenuScreen>(menu));
}

// Call this after a change to the balance or best score, since the labels do not follow
// GameManager by themselves. Without a GameManager the daily label is left alone too.
void MainMenuManager::updateTexts() {
    GameManager* game = runStateOf(*this).main<GameManager>().get();
    if (!game) return;
    if (AnimatedNumber* best = bestScoreText.get()) best->startCount(game->bestScore);
    if (AnimatedNumber* gems = earnedGemsText.get()) gems->startCount(static_cast<float>(game->earnedGems));
    if (engine::UiText* daily = dailyBestText.get()) {
        const float best = Progress::of(*engine()).dailyBest(DailyCourse::dayToPlay(*engine()));
        // A daily best of 0 counts as no result yet and shows the invitation instead.
        daily->setText(best > 0.0f ? "Today's best " + formatScaledNumber(best, GameManager::kScoreDec) + "m"
                                   : "A new course every day");
    }
}

void MainMenuManager::addGem(int num) {
    if (GameManager* game = runStateOf(*this).main<GameManager>().get()) game->addGem(num);
    updateTexts();
}

// Compares each item with the selected name, so at most the matching entry carries the mark.
// Without a GameManager the default skin is marked. It must run again after a purchase or a
// selection.
void MainMenuManager::updatePlayerButtons() {
    const GameManager* game = runStateOf(*this).main<GameManager>().get();
    const std::string selected = game ? game->selectedSkinName() : std::string(GameManager::kDefaultSkin);
    for (const PurchaseButton& item : playerButtons) {
        setChildShown(item, "Lock", !item.purchased);
        setChildShown(item, "Select", item.name == selected);
    }
}

void MainMenuManager::updateBGButtons() {
    for (const PurchaseButton& item : bgButtons) setChildShown(item, "Lock", !item.purchased);
}

// Sets the flag in memory and in the store together; with no store the change lasts only as long
// as this menu.
void MainMenuManager::storePurchase(PurchaseButton& item, bool owned) {
    item.purchased = owned;
    if (engine::Engine* e = engine())
        if (engine::PreferenceStore* store = e->service<engine::PreferenceStore>()) store->setInt(item.name, owned ? 1 : 0);
}

// Tapping the skin already selected only clicks. An owned one is selected at once, and any other
// goes to the purchase dialog.
void MainMenuManager::onSkinSelect(PurchaseButton& item) {
    AudioManager::playClickOf(runStateOf(*this));
    GameManager* game = runStateOf(*this).main<GameManager>().get();
    if (game && item.name == game->selectedSkinName()) return;
    if (!item.purchased) {
        showSkinPurchaseDialog(item);
        return;
    }
    if (game) game->selectSkin(item.name);
    updatePlayerButtons();
}

void MainMenuManager::showSkinPurchaseDialog(PurchaseButton& btn) {
    // An exact balance is enough: 50 gems open the dialog for a price of 50. This is only an early
    // answer, as buy lets Progress decide again on confirmation.
    if (balance(runStateOf(*this)) < btn.price) {
        setShown(noGemDialog, true);
        return;
    }
    // The callback keeps a pointer to the item until the player confirms, so the shop list must
    // not be resized while the dialog can be open.
    showPurchaseDialog(btn.price, [this, item = &btn] { purchaseSkin(*item); });
    showPurchasedItem(btn);
}

// Returns false without an engine or when the purchase does not go through; callers use that to
// decide whether the item may be selected.
bool MainMenuManager::buy(PurchaseButton& item) {
    engine::Engine* e = engine();
    if (!e) return false;
    const PurchaseResult result = Progress::of(*e).purchase(item.name, item.price);
    GameManager* game = runStateOf(*this).main<GameManager>().get();
    // Copied before updateTexts, which counts from GameManager and would otherwise show the
    // balance from before the purchase.
    if (game && result.balance) game->earnedGems = *result.balance;
    updateTexts();
    if (result.outcome == PurchaseOutcome::NotEnoughGems) setShown(noGemDialog, true);
    // Owned either way: bought now, or by another instance meanwhile.
    const bool owned = result.outcome == PurchaseOutcome::Bought || result.outcome == PurchaseOutcome::AlreadyOwned;
    // Only ever raised here: a failed purchase leaves the flag as it was.
    if (owned) item.purchased = true;
    return owned;
}

// A skin just bought is also put on, whereas a failed purchase keeps the current one.
void MainMenuManager::purchaseSkin(PurchaseButton& btn) {
    if (!buy(btn)) return;
    if (GameManager* game = runStateOf(*this).main<GameManager>().get()) game->selectSkin(btn.name);
    updatePlayerButtons();
}

void MainMenuManager::onBGSelect(PurchaseButton& item) {
    AudioManager::playClickOf(runStateOf(*this));
    if (item.purchased)
        startGame(item.name);
    else
        onBGTryPurchase(item);
}

// Mirrors the skin path, but confirming ends in onBGPurchase, which only unlocks the background.
// Starting a run there takes another tap.
void MainMenuManager::onBGTryPurchase(PurchaseButton& btn) {
    if (balance(runStateOf(*this)) < btn.price) {
        setShown(noGemDialog, true);
        return;
    }
    showPurchaseDialog(btn.price, [this, item = &btn] { onBGPurchase(*item); });
    showPurchasedItem(btn);
}

void MainMenuManager::onBGPurchase(PurchaseButton& btn) {
    buy(btn);
    // Refreshed whatever the outcome, because the locks are drawn from the flags and an
    // unsuccessful purchase changes none of them.
    updateBGButtons();
}

void MainMenuManager::showPurchaseDialog(int price, std::function<void()> call) {
    setShown(purchaseDialog, true);
    if (engine::UiText* label = purchasePrice.get()) label->setText(std::to_string(price));
    engine::Button* confirm = purchaseBtn.get();
    if (!confirm) return;
    // Listeners from an earlier opening must go: after cancelling item A and opening item B, one
    // confirmation would otherwise buy both.
    confirm->onClick.removeAllListeners();
    // Added ahead of the purchase itself, so the dialog is closed before buy may raise the no-gems
    // one.
    confirm->onClick.addListener([this] { setShown(purchaseDialog, false); });
    confirm->onClick.addListener(std::move(call));
}

void MainMenuManager::showPurchasedItem(const PurchaseButton& item) {
    if (engine::UiText* title = purchaseTitle.get()) title->setText("Buy " + shownName(item.name) + "?");
    if (engine::UiImage* picture = purchasePicture.get()) picture->sprite = item.icon;
}

void MainMenuManager::startGame(const std::string& BGName) {
    engine::Engine* e = engine();
    // A name that is no scene of the list would stop the program at the load: stay in the menu.
    if (!e || !e->project().sceneIndex(BGName)) return;
    // Ends any daily course before the load, so an ordinary run does not start as the day's
    // course.
    DailyCourse::end(*e);
    loadGame(BGName);
}

// Same scene check as startGame, made before the daily course begins, so an unknown name changes
// nothing.
void MainMenuManager::startDaily(const std::string& BGName) {
    engine::Engine* e = engine();
    if (!e || !e->project().sceneIndex(BGName)) return;
    DailyCourse::begin(*e, DailyCourse::dayToPlay(*e));
    loadGame(BGName);
}

// The load is left to a routine because loading here would give the loading screen no frame to be
// drawn in.
void MainMenuManager::loadGame(const std::string& sceneName) {
    destroyMenuBanner();
    showScreen(MainMenuScreen::Loading);
    startRoutine(loadAfterShown(sceneName));
}

// The name is taken by value: the routine outlives the call that started it, and a reference could
// dangle after the first wait.
engine::Routine MainMenuManager::loadAfterShown(std::string sceneName) {
    // The loading screen stays for a few drawn frames before the load holds the next one up: a
    // load shorter than a frame or two would otherwise only flash it (a wait started during input
    // ends in the same frame, hence the one more).
    for (int frame = 0; frame <= kLoadingFramesShown; ++frame) co_await engine::nextFrame();
    if (engine::Engine* e = engine()) e->loadScene(sceneName);
}

void MainMenuManager::openLink(const std::string& link) {
    if (engine::Engine* e = engine())
        if (engine::Application* application = e->service<engine::Application>()) application->openLink(link);
}

void MainMenuManager::quitGame() {
    if (engine::Engine* e = engine()) e->quit();
}

void MainMenuManager::askClearProgress() {
    AudioManager::playClickOf(runStateOf(*this));
    setShown(clearDialog, true);
}

void MainMenuManager::askQuit() {
    AudioManager::playClickOf(runStateOf(*this));
    setShown(quitDialog, true);
}

// The two ad overlays are left out on purpose of this list; handleBackKey ends those through
// cancelRewardAd.
void MainMenuManager::closeDialogs() {
    AudioManager::playClickOf(runStateOf(*this));
    for (const auto* dialog : {&noGemDialog, &purchaseDialog, &clearDialog, &quitDialog}) setShown(*dialog, false);
}

bool MainMenuManager::dialogOpen() const {
    for (const auto* dialog : {&noGemDialog, &purchaseDialog, &clearDialog, &quitDialog, &adLoadingMenu, &adFailedMenu})
        if (isShown(*dialog)) return true;
    return false;
}

// GameManager is cleared first, then the ownership flags, and only then is the selected skin
// checked against them. The labels and marks come last, so they show the final state.
void MainMenuManager::clearProgress() {
    setShown(clearDialog, false);
    if (GameManager* game = runStateOf(*this).main<GameManager>().get()) game->clearProgress();
    for (std::vector<PurchaseButton>* list : {&playerButtons, &bgButtons})
        for (std::size_t i = 0; i < list->size(); ++i) storePurchase((*list)[i], i == 0);
    keepSelectedSkinOwned();
    updatePlayerButtons();
    updateBGButtons();
    updateTexts();
}

// A selected name that is missing from the list counts as not owned too. With an empty list there
// is nothing to fall back to, so the selection stays.
void MainMenuManager::keepSelectedSkinOwned() {
    GameManager* game = runStateOf(*this).main<GameManager>().get();
    if (!game || playerButtons.empty()) return;
    const std::string selected = game->selectedSkinName();
    for (const PurchaseButton& item : playerButtons)
        if (item.name == selected && item.purchased) return;
    // A ball the player does not own (progress cleared, a store from elsewhere): the free one.
    game->selectSkin(playerButtons.front().name);
}

void MainMenuManager::handleBackKey() {
    engine::Engine* e = engine();
    const engine::Input* input = e ? e->service<engine::Input>() : nullptr;
    if (!input || !input->actionPressed(engine::InputAction::Back)) return;
    // Tested before dialogOpen, which also reports the ad overlays; in the other order
    // closeDialogs would run and leave the overlay up.
    if (isShown(adLoadingMenu) || isShown(adFailedMenu)) {
        cancelRewardAd();
    } else if (dialogOpen()) {
        closeDialogs();
    } else {
        // Reached only with nothing lying over the screen. The table then decides: home asks to
        // quit, loading has no way back, and the others return home.
        screens_.back(*this);
    }
}

}  // namespace game
