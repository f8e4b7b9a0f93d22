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
    engine::Ref<engine::GameObject> SettingsMenu;
    engine::Ref<engine::GameObject> gameUI;

    static constexpr auto fields() {
        using engine::field;
        return std::tuple{field("icon", &ControllerSettings::icon), field("controller", &ControllerSettings::controller),
                          field("SettingsMenu", &ControllerSettings::SettingsMenu),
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
    static constexpr int FPSTYPE_60 = 0;
    static constexpr int FPSTYPE_30 = 1;
    static constexpr int FPSTYPE_40 = 2;
    static constexpr int FPSTYPE_45 = 3;
    static constexpr int FPSTYPE_50 = 4;
    static constexpr int DEFAULT_CONTROLLER = 0;
    static constexpr float DEFAULT_SFX_VOLUME = 1.0f;
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.5f;
    static constexpr int DEFAULT_FPS = 0;
    static constexpr std::string_view PREF_SFX_VOL = "SFXVolume";
    static constexpr std::string_view PREF_MUSIC_VOL = "MusicVolume";
    static constexpr std::string_view PREF_CONTROL = "ControlType";
    static constexpr std::string_view PREF_FPS = "FPSLimitType";
    static constexpr std::string_view PREF_HIGH_RES = "HighResOn";
    static constexpr std::string_view SHADER_PREF_HIGH_RES = "HIGH_RES";
    static constexpr std::string_view PREF_RENDER_SCALE = "RenderScale";
    static constexpr float DEFAULT_RENDER_SCALE = 1.0f;
    static constexpr float MIN_RENDER_SCALE = 0.5f;
    static constexpr std::string_view PREF_GHOST = "GhostOn";

    // The controls of the settings panel.
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::UiImage> controllerType;
    engine::Ref<engine::Dropdown> FPSLimitDropDown;
    engine::Ref<engine::Toggle> HighResToggle;
    engine::Ref<engine::Slider> RenderScaleSlider;
    engine::Ref<engine::Toggle> GhostToggle;
    // The control schemes; the first is the default.
    std::vector<ControllerSettings> controllerSettings;

    static constexpr auto fields() {
        using engine::field;
        using S = SettingsManager;
        return std::tuple{field("sfxSlider", &S::sfxSlider), field("musicSlider", &S::musicSlider),
                          field("controllerType", &S::controllerType), field("FPSLimitDropDown", &S::FPSLimitDropDown),
                          field("HighResToggle", &S::HighResToggle), field("RenderScaleSlider", &S::RenderScaleSlider),
                          field("GhostToggle", &S::GhostToggle), field("controllerSettings", &S::controllerSettings)};
    }

    // Bound to the settings panel's controls.
    void ChangeSFXVolume(float vol);
    void ChangeMusicVolume(float vol);
    void ControlTypeShiftLeft();
    void ControlTypeShiftRight();
    void changeFPS(int type);
    void SetHighRes(bool state);
    // The world drawn at `scale` of the window's size (held to 0.5 to 1), the interface sharp.
    void ChangeRenderScale(float scale);
    // The ghost of the best run shown (on by default) or not.
    void SetGhost(bool state);
    void ResetSettings();

    // Reads every setting from the store and applies it.
    void LoadSettings();
    // Shows the current values on the panel's controls.
    void InitUI();
    // Activates scheme `type` (0 when out of range) and only its panels.
    void ChangeControlType(int type);

    // The pacing of a frame-rate type; nothing for an unknown type.
    static std::optional<FramePacing> framePacingOf(int type);

    // The shared settings (in the run state).
    GameSettings& settings() const;

    void onCreate() override;
    void onStart() override;
};

}  // namespace game
