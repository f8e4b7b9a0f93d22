#pragma once
// MainMenuScreen: the main menu's screens, numbered as the content's changeMenu buttons name them.
namespace game {

enum class MainMenuScreen {
    Home = 0,
    Skins = 1,
    Backgrounds = 2,
    Settings = 3,
    Info = 4,
    Loading = 5,
};

inline constexpr int kMainMenuScreenCount = 6;

}  // namespace game
