#include "game/ui/settings_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/preference_store.h"
#include "engine/platform/window.h"
#include "engine/render/render_context.h"
#include "game/audio/audio_manager.h"
#include "game/core/run_state.h"
#include "game/core/stored_number.h"
#include "game/player/player_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

engine::PreferenceStore* storeOf(const engine::Component& owner) {
    engine::Engine* e = owner.engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

}  // namespace

std::optional<FramePacing> SettingsManager::framePacingOf(int type) {
    switch (type) {
        case FPSTYPE_60: return FramePacing{1, 60};
        case FPSTYPE_30: return FramePacing{2, 30};
        case FPSTYPE_40: return FramePacing{0, 40};
        case FPSTYPE_45: return FramePacing{0, 45};
        case FPSTYPE_50: return FramePacing{0, 50};
        default: return std::nullopt;
    }
}

void SettingsManager::onCreate() { LoadSettings(); }

GameSettings& SettingsManager::settings() const { return runStateOf(*this).settings; }

void SettingsManager::onStart() { InitUI(); }

void SettingsManager::LoadSettings() {
    const engine::PreferenceStore* store = storeOf(*this);
    constexpr int kAnyInt = std::numeric_limits<int>::max();
    ChangeSFXVolume(readStoredFloat(store, PREF_SFX_VOL, DEFAULT_SFX_VOLUME, 0.0f, 1.0f));
    ChangeMusicVolume(readStoredFloat(store, PREF_MUSIC_VOL, DEFAULT_MUSIC_VOLUME, 0.0f, 1.0f));
    // An index past the end of the schemes is read as 0 by ChangeControlType itself.
    ChangeControlType(readStoredInt(store, PREF_CONTROL, DEFAULT_CONTROLLER, 0, kAnyInt));
    changeFPS(readStoredInt(store, PREF_FPS, DEFAULT_FPS, FPSTYPE_60, FPSTYPE_50));
    SetHighRes(readStoredInt(store, PREF_HIGH_RES, 1, -kAnyInt, kAnyInt) > 0);
    ChangeRenderScale(readStoredFloat(store, PREF_RENDER_SCALE, DEFAULT_RENDER_SCALE, MIN_RENDER_SCALE, 1.0f));
    SetGhost(readStoredInt(store, PREF_GHOST, 1, -kAnyInt, kAnyInt) > 0);
}

void SettingsManager::InitUI() {
    if (engine::Slider* s = sfxSlider.get()) s->setValue(settings().sfxVolume);
    if (engine::Slider* s = musicSlider.get()) s->setValue(settings().musicVolume);
    const auto scheme = static_cast<std::size_t>(settings().controlType);
    if (engine::UiImage* picture = controllerType.get(); picture && scheme < controllerSettings.size())
        picture->sprite = controllerSettings[scheme].icon;
    if (engine::Dropdown* d = FPSLimitDropDown.get()) d->setValue(settings().fpsLimit);
    if (engine::Toggle* t = HighResToggle.get()) t->setIsOn(settings().highResOn);
    if (engine::Slider* s = RenderScaleSlider.get()) s->setValue(settings().renderScale);
    if (engine::Toggle* t = GhostToggle.get()) t->setIsOn(settings().ghostOn);
}

void SettingsManager::ChangeSFXVolume(float vol) {
    settings().sfxVolume = vol;
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->setSFXVolume(vol);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(PREF_SFX_VOL, vol);
}

void SettingsManager::ChangeMusicVolume(float vol) {
    settings().musicVolume = vol;
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->setMusicVolume(vol);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(PREF_MUSIC_VOL, vol);
}

void SettingsManager::ChangeControlType(int type) {
    // A negative index (a damaged store) is as unknown as one past the end.
    if (type < 0 || static_cast<std::size_t>(type) >= controllerSettings.size()) type = 0;
    settings().controlType = type;
    for (ControllerSettings& scheme : controllerSettings) {
        if (engine::GameObject* panel = scheme.SettingsMenu.get()) panel->setActive(false);
        if (engine::GameObject* controls = scheme.gameUI.get()) controls->setActive(false);
        if (PlayerController* controller = scheme.controller.get()) {
            controller->Disable();
            controller->gameObject().setActive(false);
        }
    }
    if (static_cast<std::size_t>(type) < controllerSettings.size()) {
        ControllerSettings& chosen = controllerSettings[static_cast<std::size_t>(type)];
        if (engine::UiImage* picture = controllerType.get()) picture->sprite = chosen.icon;
        if (engine::GameObject* panel = chosen.SettingsMenu.get()) panel->setActive(true);
        if (engine::GameObject* controls = chosen.gameUI.get()) controls->setActive(true);
        if (PlayerController* controller = chosen.controller.get()) {
            controller->gameObject().setActive(true);
            controller->Enable();
        }
    }
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(PREF_CONTROL, type);
}

void SettingsManager::ControlTypeShiftLeft() {
    const int count = static_cast<int>(controllerSettings.size());
    const int type = settings().controlType - 1;
    ChangeControlType(type < 0 ? count - 1 : type);
}

void SettingsManager::ControlTypeShiftRight() {
    const int count = static_cast<int>(controllerSettings.size());
    const int type = settings().controlType + 1;
    ChangeControlType(type >= count ? 0 : type);
}

void SettingsManager::changeFPS(int type) {
    settings().fpsLimit = type;
    if (const std::optional<FramePacing> pacing = framePacingOf(type)) {
        if (engine::Engine* e = engine())
            if (engine::Window* window = e->service<engine::Window>()) {
                window->setVsyncCount(pacing->vsyncCount);
                window->setTargetFrameRate(pacing->targetFrameRate);
            }
    }
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(PREF_FPS, type);
}

void SettingsManager::SetHighRes(bool state) {
    settings().highResOn = state;
    if (engine::Engine* e = engine())
        if (engine::RenderContext* render = e->service<engine::RenderContext>()) {
            if (state)
                render->globals().enableKeyword(SHADER_PREF_HIGH_RES);
            else
                render->globals().disableKeyword(SHADER_PREF_HIGH_RES);
        }
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(PREF_HIGH_RES, state ? 1 : 0);
}

void SettingsManager::ChangeRenderScale(float scale) {
    scale = std::isfinite(scale) ? std::clamp(scale, MIN_RENDER_SCALE, 1.0f) : DEFAULT_RENDER_SCALE;
    settings().renderScale = scale;
    if (engine::Engine* e = engine())
        if (engine::RenderContext* render = e->service<engine::RenderContext>()) render->setRenderScale(scale);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(PREF_RENDER_SCALE, scale);
}

void SettingsManager::SetGhost(bool state) {
    settings().ghostOn = state;
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(PREF_GHOST, state ? 1 : 0);
}

void SettingsManager::ResetSettings() {
    ChangeSFXVolume(DEFAULT_SFX_VOLUME);
    ChangeMusicVolume(DEFAULT_MUSIC_VOLUME);
    ChangeControlType(DEFAULT_CONTROLLER);
    for (ControllerSettings& scheme : controllerSettings)
        if (PlayerController* controller = scheme.controller.get()) controller->ResetSettings();
    changeFPS(DEFAULT_FPS);
    SetHighRes(true);
    ChangeRenderScale(DEFAULT_RENDER_SCALE);
    SetGhost(true);
    InitUI();
}

}  // namespace game
