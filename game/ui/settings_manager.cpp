/*
 * Each setting goes through one setter that writes the shared settings in the run state, applies
 * the value to the live system that obeys it, where there is one, and saves it in the preference
 * store. onCreate loads by calling those same setters, so a loaded value is applied and written
 * back just like a changed one. onStart then runs initUi, which copies the shared values onto the
 * panel's controls and so has to come after the load. Controls, controllers and engine services
 * are each checked before use, so a scene lacking some of them still keeps the rest in step.
 */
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

// Null when the component has no engine or the engine has no store. The setters then skip saving,
// and the value still holds in the shared settings.
engine::PreferenceStore* storeOf(const engine::Component& owner) {
    engine::Engine* e = owner.engine();
    return e ? e->service<engine::PreferenceStore>() : nullptr;
}

}  // namespace

// The numbers follow the order of the types, not of the rates. 60 and 30 are paced by the display:
// on a 60 Hz screen every second blank gives 60 / 2 = 30. 40, 45 and 50 do not divide 60 evenly,
// so they turn vsync off and rely on the target rate alone.
std::optional<FramePacing> SettingsManager::framePacingOf(int type) {
    switch (type) {
        case kFpsType60: return FramePacing{1, 60};
        case kFpsType30: return FramePacing{2, 30};
        case kFpsType40: return FramePacing{0, 40};
        case kFpsType45: return FramePacing{0, 45};
        case kFpsType50: return FramePacing{0, 50};
        default: return std::nullopt;
    }
}

void SettingsManager::onCreate() { loadSettings(); }

// Returns a reference into the run state, so a write through it is seen at once by everything else
// that reads the settings, even though this method is const.
GameSettings& SettingsManager::settings() const { return runStateOf(*this).settings; }

void SettingsManager::onStart() { initUi(); }

void SettingsManager::loadSettings() {
    const engine::PreferenceStore* store = storeOf(*this);
    // Used as a bound where a stored integer has no upper limit of its own; its negative serves as
    // the lower bound for the on/off settings.
    constexpr int kAnyInt = std::numeric_limits<int>::max();
    changeSfxVolume(readStoredFloat(store, kPrefSfxVol, kDefaultSfxVolume, 0.0f, 1.0f));
    changeMusicVolume(readStoredFloat(store, kPrefMusicVol, kDefaultMusicVolume, 0.0f, 1.0f));
    // An index past the end of the schemes is read as 0 by changeControlType itself.
    changeControlType(readStoredInt(store, kPrefControl, kDefaultController, 0, kAnyInt));
    // The bounds are the first and last frame-rate types, 0 to 4, which are the ones framePacingOf
    // knows. A new type has to extend this range as well as that switch.
    changeFPS(readStoredInt(store, kPrefFps, kDefaultFps, kFpsType60, kFpsType50));
    // A positive number reads as on, zero or a negative one as off; with nothing stored the
    // default of 1 means on.
    setHighRes(readStoredInt(store, kPrefHighRes, 1, -kAnyInt, kAnyInt) > 0);
    changeRenderScale(readStoredFloat(store, kPrefRenderScale, kDefaultRenderScale, kMinRenderScale, 1.0f));
    setGhost(readStoredInt(store, kPrefGhost, 1, -kAnyInt, kAnyInt) > 0);
}

void SettingsManager::initUi() {
    if (engine::Slider* s = sfxSlider.get()) s->setValue(settings().sfxVolume);
    if (engine::Slider* s = musicSlider.get()) s->setValue(settings().musicVolume);
    // A negative index would turn into a huge unsigned number here, so the single comparison below
    // covers both ends. With no schemes at all the picture is left as it is.
    const auto scheme = static_cast<std::size_t>(settings().controlType);
    if (engine::UiImage* picture = controllerType.get(); picture && scheme < controllerSettings.size())
        picture->sprite = controllerSettings[scheme].icon;
    if (engine::Dropdown* d = fpsLimitDropDown.get()) d->setValue(settings().fpsLimit);
    if (engine::Toggle* t = highResToggle.get()) t->setIsOn(settings().highResOn);
    if (engine::Slider* s = renderScaleSlider.get()) s->setValue(settings().renderScale);
    if (engine::Toggle* t = ghostToggle.get()) t->setIsOn(settings().ghostOn);
}

void SettingsManager::changeSfxVolume(float vol) {
    settings().sfxVolume = vol;
    // The audio manager is looked up at each change rather than kept. Without one, the volume is
    // still recorded and saved.
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->setSFXVolume(vol);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(kPrefSfxVol, vol);
}

void SettingsManager::changeMusicVolume(float vol) {
    settings().musicVolume = vol;
    if (AudioManager* audio = runStateOf(*this).main<AudioManager>().get()) audio->setMusicVolume(vol);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(kPrefMusicVol, vol);
}

void SettingsManager::changeControlType(int type) {
    // A negative index (a damaged store) is as unknown as one past the end.
    if (type < 0 || static_cast<std::size_t>(type) >= controllerSettings.size()) type = 0;
    settings().controlType = type;
    // Every scheme is switched off before the chosen one is switched on, so a panel that two
    // schemes share still ends up active.
    for (ControllerSettings& scheme : controllerSettings) {
        if (engine::GameObject* panel = scheme.settingsMenu.get()) panel->setActive(false);
        if (engine::GameObject* controls = scheme.gameUI.get()) controls->setActive(false);
        if (PlayerController* controller = scheme.controller.get()) {
            controller->disable();
            controller->gameObject().setActive(false);
        }
    }
    // Fails only when the list is empty, since an index out of range has already become 0.
    if (static_cast<std::size_t>(type) < controllerSettings.size()) {
        ControllerSettings& chosen = controllerSettings[static_cast<std::size_t>(type)];
        if (engine::UiImage* picture = controllerType.get()) picture->sprite = chosen.icon;
        if (engine::GameObject* panel = chosen.settingsMenu.get()) panel->setActive(true);
        if (engine::GameObject* controls = chosen.gameUI.get()) controls->setActive(true);
        if (PlayerController* controller = chosen.controller.get()) {
            // The reverse of the switching off above: the object becomes active first, so enable()
            // runs on an active object.
            controller->gameObject().setActive(true);
            controller->enable();
        }
    }
    // Saves the corrected index: with three schemes a stored 7 is replaced by 0.
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(kPrefControl, type);
}

void SettingsManager::controlTypeShiftLeft() {
    const int count = static_cast<int>(controllerSettings.size());
    const int type = settings().controlType - 1;
    // Wraps round: with three schemes, 0 gives -1 and so 2. With none, the -1 is turned into 0 by
    // changeControlType.
    changeControlType(type < 0 ? count - 1 : type);
}

void SettingsManager::controlTypeShiftRight() {
    const int count = static_cast<int>(controllerSettings.size());
    const int type = settings().controlType + 1;
    // Wraps the other way: with three schemes, 2 gives 3 and so 0.
    changeControlType(type >= count ? 0 : type);
}

void SettingsManager::changeFPS(int type) {
    settings().fpsLimit = type;
    // A type without a pacing leaves the window as it was paced before.
    if (const std::optional<FramePacing> pacing = framePacingOf(type)) {
        if (engine::Engine* e = engine())
            if (engine::Window* window = e->service<engine::Window>()) {
                window->setVsyncCount(pacing->vsyncCount);
                window->setTargetFrameRate(pacing->targetFrameRate);
            }
    }
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(kPrefFps, type);
}

void SettingsManager::setHighRes(bool state) {
    settings().highResOn = state;
    if (engine::Engine* e = engine())
        if (engine::RenderContext* render = e->service<engine::RenderContext>()) {
            if (state)
                render->globals().enableKeyword(kShaderPrefHighRes);
            else
                render->globals().disableKeyword(kShaderPrefHighRes);
        }
    // Stored as 1 or 0 to match the test for a positive number in loadSettings.
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(kPrefHighRes, state ? 1 : 0);
}

void SettingsManager::changeRenderScale(float scale) {
    // The finite test comes first because clamp lets NaN through: every comparison with it is
    // false. So 0.3 becomes 0.5 and 1.7 becomes 1.0, while NaN or an infinity gives the default.
    scale = std::isfinite(scale) ? std::clamp(scale, kMinRenderScale, 1.0f) : kDefaultRenderScale;
    settings().renderScale = scale;
    if (engine::Engine* e = engine())
        if (engine::RenderContext* render = e->service<engine::RenderContext>()) render->setRenderScale(scale);
    if (engine::PreferenceStore* store = storeOf(*this)) store->setFloat(kPrefRenderScale, scale);
}

void SettingsManager::setGhost(bool state) {
    settings().ghostOn = state;
    if (engine::PreferenceStore* store = storeOf(*this)) store->setInt(kPrefGhost, state ? 1 : 0);
}

// Goes through the setters, so each default is applied and saved as well as set. initUi comes last
// because the setters, apart from the scheme's picture, do not touch the panel's controls.
void SettingsManager::resetSettings() {
    changeSfxVolume(kDefaultSfxVolume);
    changeMusicVolume(kDefaultMusicVolume);
    changeControlType(kDefaultController);
    // Resets the controllers of all schemes, not just the one now active.
    for (ControllerSettings& scheme : controllerSettings)
        if (PlayerController* controller = scheme.controller.get()) controller->resetSettings();
    changeFPS(kDefaultFps);
    setHighRes(true);
    changeRenderScale(kDefaultRenderScale);
    setGhost(true);
    initUi();
}

}  // namespace game
