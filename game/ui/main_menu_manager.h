#pragma once
// MainMenuManager: the controller of the main menu scene. Switches its six screens (home, skins,
// backgrounds, settings, info, loading), runs the skin and background shops paid with the banked
// gems, counts the best score and the balance, starts a run in the chosen background's scene, and
// hosts the entry points of the rewarded-ad offer and of the leaderboard.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/core/rect_transform.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_text.h"
#include "game/services/rewarded_ad_watcher.h"
#include "game/ui/animated_number.h"
#include "game/ui/main_menu_screen.h"
#include "game/ui/menu_screens.h"
#include "game/ui/ui_animator.h"

namespace game {

// One shop item. `name` is at once its purchase key in the store, the skin's template name or
// the background's scene name.
struct PurchaseButton {
    std::string name;
    std::shared_ptr<engine::Texture> icon;
    int price = 0;
    // The authored value is the default for a flag never stored: an item authored as purchased is free.
    bool purchased = false;
    // The button cloned for this item at creation.
    engine::Ref<engine::GameObject> ui;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("name", &PurchaseButton::name), field("icon", &PurchaseButton::icon),
                          field("price", &PurchaseButton::price).atLeast(0), field("purchased", &PurchaseButton::purchased)};
    }
};

class MainMenuManager : public engine::Behaviour, public RewardedAdWatcher {
public:
    // A shop list longer than this is a content fault: every entry is a button laid out each
    // frame, and no player scrolls through more.
    static constexpr std::size_t kMaxShopItems = 1000;
    // Gems granted for a watched rewarded ad.
    static constexpr int kReward = 30;
    // Frames the loading screen is drawn before the game scene's load starts.
    static constexpr int kLoadingFramesShown = 4;

    // Width per skin button in the skin list; the background one is declared but unused.
    float playerButtonInterval = 170.0f;
    float bgButtonInterval = 180.0f;
    // Minutes between two rewarded-ad offers.
    int adIntervalInMinutes = 30;
    engine::Ref<UIAnimator> rewardAdBtnAnim;
    // The shop lists, in shop order; the first item of each is what clearing leaves owned.
    std::vector<PurchaseButton> playerButtons;
    std::vector<PurchaseButton> bgButtons;
    // Dialogs laid over the screens.
    engine::Ref<engine::GameObject> noGemDialog;
    engine::Ref<engine::GameObject> purchaseDialog;
    engine::Ref<engine::Button> purchaseBtn;
    engine::Ref<engine::UiText> purchasePrice;
    // The dialog names the item and shows its picture.
    engine::Ref<engine::UiText> purchaseTitle;
    engine::Ref<engine::UiImage> purchasePicture;
    // Clearing the progress and quitting each ask first.
    engine::Ref<engine::GameObject> clearDialog;
    engine::Ref<engine::GameObject> quitDialog;
    // The six screens.
    engine::Ref<engine::GameObject> menuHome;
    engine::Ref<engine::GameObject> menuSkin;
    engine::Ref<engine::GameObject> menuBg;
    engine::Ref<engine::GameObject> menuSettings;
    engine::Ref<engine::GameObject> menuInfo;
    engine::Ref<engine::GameObject> menuLoading;
    // Overlays of the rewarded-ad flow.
    engine::Ref<engine::GameObject> adLoadingMenu;
    engine::Ref<engine::GameObject> adFailedMenu;
    engine::Ref<AnimatedNumber> bestScoreText;
    engine::Ref<AnimatedNumber> earnedGemsText;
    // Under the Daily entry: the best of the day's course so far.
    engine::Ref<engine::UiText> dailyBestText;
    // Button templates and the lists they are cloned into.
    engine::Ref<engine::GameObject> playerButtonPrefab;
    engine::Ref<engine::GameObject> bgButtonPrefab;
    engine::Ref<engine::RectTransform> playerBtnContent;
    engine::Ref<engine::RectTransform> bgBtnContent;

    static constexpr auto fields() {
        using engine::field;
        using M = MainMenuManager;
        return std::tuple{field("playerButtonInterval", &M::playerButtonInterval),
                          field("BGButtonInterval", &M::bgButtonInterval),
                          field("AdIntervalInMinutes", &M::adIntervalInMinutes),
                          field("RewardAdBtnAnim", &M::rewardAdBtnAnim), field("playerButtons", &M::playerButtons).entries(0, kMaxShopItems),
                          field("BGButtons", &M::bgButtons).entries(0, kMaxShopItems), field("NoGemDialog", &M::noGemDialog),
                          field("purchaseDialog", &M::purchaseDialog), field("purchaseBtn", &M::purchaseBtn),
                          field("purchasePrice", &M::purchasePrice), field("purchaseTitle", &M::purchaseTitle),
                          field("purchasePicture", &M::purchasePicture), field("ClearDialog", &M::clearDialog),
                          field("QuitDialog", &M::quitDialog), field("MenuHome", &M::menuHome),
                          field("MenuSkin", &M::menuSkin), field("MenuBG", &M::menuBg),
                          field("MenuSettings", &M::menuSettings), field("MenuInfo", &M::menuInfo),
                          field("MenuLoading", &M::menuLoading), field("AdLoadingMenu", &M::adLoadingMenu),
                          field("AdFailedMenu", &M::adFailedMenu), field("BestScoreText", &M::bestScoreText),
                          field("EarnedGemsText", &M::earnedGemsText), field("DailyBestText", &M::dailyBestText),
                          field("PlayerButtonPrefab", &M::playerButtonPrefab),
                          field("BGButtonPrefab", &M::bgButtonPrefab),
                          field("playerBtnContent", &M::playerBtnContent), field("BGBtnContent", &M::bgBtnContent)};
    }

    // Bound to the screens' buttons: the screen of that number, with the click; -1 (the start) the
    // home screen without it; a number no screen has shows home as it is.
    void changeMenu(int menu);
    // The same for the game's own code.
    void showScreen(MainMenuScreen screen) { changeMenu(static_cast<int>(screen)); }
    void openLeaderboard();
    void openLink(const std::string& link);
    void quitGame();
    void clearProgress();
    // The confirmation dialogs in front of clearProgress and quitGame.
    void askClearProgress();
    void askQuit();
    // Closes whichever dialog is open (the dialogs' cancel buttons).
    void closeDialogs();

    // The counters count to the stored best score and balance.
    void updateTexts();
    // Adds to the balance (negative: spends), stores it and recounts.
    void addGem(int num);
    void updatePlayerButtons();
    void updateBGButtons();

    // The skin shop.
    void onSkinSelect(PurchaseButton& item);
    void showSkinPurchaseDialog(PurchaseButton& btn);
    void purchaseSkin(PurchaseButton& btn);
    // The background shop.
    void onBGSelect(PurchaseButton& item);
    void onBGTryPurchase(PurchaseButton& btn);
    void onBGPurchase(PurchaseButton& btn);
    // Opens the confirm dialog for `price`; its confirm button then runs `call` and nothing else.
    void showPurchaseDialog(int price, std::function<void()> call);
    // Shows the loading screen and loads the game scene of that name in place of the menu.
    void startGame(const std::string& BGName);
    // The day's course in that background, as --daily starts it (--date stands in for today).
    void startDaily(const std::string& BGName);

    // The rewarded-ad flow: the offer's schedule, its buttons and the ad's events.
    void scheduleAd();
    engine::Routine requestAdAfter(float seconds);
    void showRewardAd();
    void cancelRewardAd();
    void onRewardEarn() override;
    void onAdClose() override;
    void onAdFail() override;

    // The screen shown now.
    MainMenuScreen currentMenu() const { return screens_.current(); }
    // True while a dialog or an ad overlay lies over the screen.
    bool dialogOpen() const;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

private:
    // The screens' units in MainMenuScreen order.
    static std::span<const ScreenUnit<MainMenuManager>> screenUnits();
    void goHome() { showScreen(MainMenuScreen::Home); }

    // The menu banner of the ad placement.
    void showMenuBanner();
    void hideMenuBanner();
    void destroyMenuBanner();
    // Escape or the gamepad's B/Back: closes a dialog, goes back a screen, or asks to quit.
    void handleBackKey();
    void buildShopList(std::vector<PurchaseButton>& items, const engine::GameObject* prefab,
                       engine::RectTransform* content, bool skins);
    void storePurchase(PurchaseButton& item, bool owned);
    // Names the item in the open purchase dialog and shows its picture.
    void showPurchasedItem(const PurchaseButton& item);
    // Selects the first skin (the free one) when the selected skin is not owned.
    void keepSelectedSkinOwned();
    // Buys the item through the progress rules and shows the stored balance; true when it is
    // owned now.
    bool buy(PurchaseButton& item);
    // The loading screen, then the game scene.
    void loadGame(const std::string& sceneName);
    engine::Routine loadAfterShown(std::string sceneName);
    MenuScreens<MainMenuManager, MainMenuScreen> screens_{screenUnits()};
};

}  // namespace game
