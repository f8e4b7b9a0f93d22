#pragma once
// SettingsManager: the player's settings (volumes, control scheme, frame-rate cap, high-resolution
// shading, render scale, the ghost). Loads them from the preference store when its scene starts, applies each at once,
// stores every change and drives the settings panel's controls.
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_image.h"
#include "game/core/game_settings.h"
#include "game/player/player_controller.h"

namespace game {

// One control scheme of the settings panel.
struct ControllerSettings {
    std::shared_ptr<engine::Texture> icon;
    engine::Ref<PlayerController> controller;
    engine::Ref<engine::GameObject> settingsMenu;
    engine::Ref<engine::GameObject> gameUI;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("icon", &ControllerSettings::icon), field("controller", &ControllerSettings::controller),
                          field("SettingsMenu", &ControllerSettings::settingsMenu),
                          field("gameUI", &ControllerSettings::gameUI)};
    }
};

// How a frame-rate type paces the display.
struct FramePacing {
    int vsyncCount = 1;       // 0 off, 1 every blank, 2 every second blank
    int targetFrameRate = 60;
};

class SettingsManager : public engine::Behaviour {
public:
    static constexpr int kFpsType60 = 0;
    static constexpr int kFpsType30 = 1;
    static constexpr int kFpsType40 = 2;
    static constexpr int kFpsType45 = 3;
    static constexpr int kFpsType50 = 4;
    static constexpr int kDefaultController = 0;
    static constexpr float kDefaultSfxVolume = 1.0f;
    static constexpr float kDefaultMusicVolume = 0.5f;
    static constexpr int kDefaultFps = 0;
    static constexpr std::string_view kPrefSfxVol = "SFXVolume";
    static constexpr std::string_view kPrefMusicVol = "MusicVolume";
    static constexpr std::string_view kPrefControl = "ControlType";
    static constexpr std::string_view kPrefFps = "FPSLimitType";
    static constexpr std::string_view kPrefHighRes = "HighResOn";
    static constexpr std::string_view kShaderPrefHighRes = "HIGH_RES";
    static constexpr std::string_view kPrefRenderScale = "RenderScale";
    static constexpr float kDefaultRenderScale = 1.0f;
    static constexpr float kMinRenderScale = 0.5f;
    static constexpr std::string_view kPrefGhost = "GhostOn";

    // The controls of the settings panel.
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::UiImage> controllerType;
    engine::Ref<engine::Dropdown> fpsLimitDropDown;
    engine::Ref<engine::Toggle> highResToggle;
    engine::Ref<engine::Slider> renderScaleSlider;
    engine::Ref<engine::Toggle> ghostToggle;
    // The control schemes; the first is the default.
    std::vector<ControllerSettings> controllerSettings;

    static constexpr auto fields() {
        using engine::field;
        using S = SettingsManager;
        return std::tuple{field("sfxSlider", &S::sfxSlider), field("musicSlider", &S::musicSlider),
                          field("controllerType", &S::controllerType), field("FPSLimitDropDown", &S::fpsLimitDropDown),
                          field("HighResToggle", &S::highResToggle), field("RenderScaleSlider", &S::renderScaleSlider),
                          field("GhostToggle", &S::ghostToggle), field("controllerSettings", &S::controllerSettings)};
    }

    // Bound to the settings panel's controls.
    void changeSfxVolume(float vol);
    void changeMusicVolume(float vol);
    void controlTypeShiftLeft();
    void controlTypeShiftRight();
    void changeFPS(int type);
    void setHighRes(bool state);
    // The world drawn at `scale` of the window's size (held to 0.5 to 1), the interface sharp.
    void changeRenderScale(float scale);
    // The ghost of the best run shown (on by default) or not.
    void setGhost(bool state);
    void resetSettings();

    // Reads every setting from the store and applies it.
    void loadSettings();
    // Shows the current values on the panel's controls.
    void initUi();
    // Activates scheme `type` (0 when out of range) and only its panels.
    void changeControlType(int type);

    // The pacing of a frame-rate type; nothing for an unknown type.
    static std::optional<FramePacing> framePacingOf(int type);

    // The shared settings (in the run state).
    GameSettings& settings() const;

    void onCreate() override;
    void onStart() override;
};

}  // namespace game
