/*
 * Tests how the settings move between the preference store, the run's settings, the renderer, the
 * audio mixer and the panel's widgets. Each test that needs the interface calls load(), after
 * first filling the store if it wants stored values, and then changes settings through the manager
 * or its widgets. The checks read the far ends, such as a mixer level or a stored key, so a value
 * that is kept but not applied or stored fails.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/game_object.h"
#include "engine/render/render_context.h"
#include "game/core/run_state.h"
#include "game/player/player_controller_joystick.h"
#include "game/ui/settings_manager.h"
#include "ui_world.h"

using game::SettingsManager;

namespace {

// The in-game settings of the real interface template, over a fresh or a prepared store.
class Settings : public ::testing::Test {
protected:
    // Separate from the fixture's set-up so that a test can write to the store first. It must
    // return void, because a failing ASSERT_NE returns without a value.
    void load() {
        world.loadInterface();
        settings = world.find("Interface").getComponent<SettingsManager>();
        ASSERT_NE(settings, nullptr);
    }
    // A mistyped path also reads as not shown, so a false result means something only for a path
    // that is seen shown elsewhere. The scheme paths are checked both ways across the tests.
    bool shown(const std::string& path) const {
        engine::GameObject* o = world.engine->scene().find(path);  // finds active objects only
        return o && o->activeInHierarchy();
    }
    std::string picture() const { return settings->controllerType->sprite ? settings->controllerType->sprite->name() : ""; }
    // Asks the renderer's global keywords, not the settings, so it shows that the choice was
    // applied.
    bool highRes() const { return world.render->globals().isKeywordEnabled("HIGH_RES"); }
    // 999 lies far from every level expected here, so a missing mixer parameter fails the
    // comparison.
    float mixer(const char* parameter) const { return world.audio->mixer().getFloat(parameter).value_or(999.0f); }

    uitest::World world;
    SettingsManager* settings = nullptr;
};

TEST_F(Settings, AFreshInstallLoadsAppliesAndStoresTheDefaults) {
    // The store must start empty, or the values read after loading could be left over. The
    // fallback of -1 below matches no default, so each of those reads also proves that loading
    // wrote the key.
    for (const char* key : {"SFXVolume", "MusicVolume", "ControlType", "FPSLimitType", "HighResOn", "RenderScale", "GhostOn"})
        ASSERT_FALSE(world.store->hasKey(key)) << key;
    load();
    EXPECT_FLOAT_EQ(world.store->getFloat("SFXVolume", -1), 1.0f);
    EXPECT_FLOAT_EQ(world.store->getFloat("MusicVolume", -1), 0.5f);
    EXPECT_EQ(world.store->getInt("ControlType", -1), 0);
    EXPECT_EQ(world.store->getInt("FPSLimitType", -1), 0);
    EXPECT_EQ(world.store->getInt("HighResOn", -1), 1);
    EXPECT_FLOAT_EQ(world.store->getFloat("RenderScale", -1), 1.0f);
    EXPECT_EQ(world.store->getInt("GhostOn", -1), 1);
    EXPECT_TRUE(settings->ghostToggle->isOn());
    EXPECT_FLOAT_EQ(world.render->renderScale(), 1.0f);
    const game::GameSettings& s = game::RunState::of(*world.engine).settings;
    EXPECT_FLOAT_EQ(s.sfxVolume, 1.0f);
    EXPECT_FLOAT_EQ(s.musicVolume, 0.5f);
    EXPECT_EQ(s.controlType, 0);
    EXPECT_EQ(s.fpsLimit, 0);
    EXPECT_TRUE(s.highResOn);
    EXPECT_TRUE(highRes());
    // The mixer holds decibels, 20 * log10(volume): full volume gives 0, and 0.5 gives about
    // -6.02.
    EXPECT_NEAR(mixer("sfxVol"), 0.0f, 1e-4f);
    EXPECT_NEAR(mixer("musicVol"), -6.0206f, 1e-3f);
    // Scheme 0, the joystick, is the only one active, with its own panel and controls.
    EXPECT_EQ(picture(), "ui/scheme_joystick");
    EXPECT_TRUE(shown("Interface/Controls/Joystick Controls"));
    EXPECT_FALSE(shown("Interface/Controls/Tilt Controls"));
    EXPECT_TRUE(shown("Interface/Canvas/HUD/JoystickControls"));
    EXPECT_FALSE(shown("Interface/Canvas/HUD/TiltControls"));
    EXPECT_FLOAT_EQ(settings->sfxSlider->value(), 1.0f);
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.5f);
    EXPECT_TRUE(settings->highResToggle->isOn());
}

TEST_F(Settings, StoredValuesComeBackAndAnUnknownSchemeFallsBackToTheFirst) {
    // Must come before load(), which is where the stored values are read.
    world.store->setFloat("SFXVolume", 0.25f);
    world.store->setFloat("MusicVolume", 0.0f);
    world.store->setInt("ControlType", 2);  // only two schemes
    world.store->setInt("FPSLimitType", 3);
    world.store->setInt("HighResOn", 0);
    world.store->setFloat("RenderScale", 0.7f);
    load();
    EXPECT_FLOAT_EQ(world.render->renderScale(), 0.7f);
    EXPECT_FLOAT_EQ(settings->renderScaleSlider->value(), 0.7f);
    EXPECT_NEAR(mixer("sfxVol"), -12.041f, 1e-3f);
    // Zero volume has no finite logarithm, so silence is expected at a floor of -80 dB.
    EXPECT_FLOAT_EQ(mixer("musicVol"), -80.0f);
    EXPECT_EQ(game::RunState::of(*world.engine).settings.controlType, 0);
    // The fallback is written back too, replacing the stored 2.
    EXPECT_EQ(world.store->getInt("ControlType", -1), 0);
    EXPECT_EQ(settings->fpsLimitDropDown->value(), 3);
    EXPECT_FALSE(highRes());
    EXPECT_FALSE(settings->highResToggle->isOn());
    EXPECT_FLOAT_EQ(settings->sfxSlider->value(), 0.25f);
}

TEST_F(Settings, ArrowsWrapAroundTheSchemesAndSwitchPanelsAndControls) {
    load();
    // Left from scheme 0 wraps to 1, the last of the two; right from 1 then wraps to 0.
    settings->controlTypeShiftLeft();
    EXPECT_EQ(game::RunState::of(*world.engine).settings.controlType, 1);
    EXPECT_EQ(world.store->getInt("ControlType", -1), 1);
    EXPECT_EQ(picture(), "ui/scheme_tilt");
    EXPECT_TRUE(shown("Interface/Controls/Tilt Controls"));
    EXPECT_FALSE(shown("Interface/Controls/Joystick Controls"));
    EXPECT_TRUE(shown("Interface/Canvas/HUD/TiltControls"));
    EXPECT_FALSE(shown("Interface/Canvas/HUD/JoystickControls"));
    settings->controlTypeShiftRight();
    EXPECT_EQ(game::RunState::of(*world.engine).settings.controlType, 0);
    EXPECT_EQ(picture(), "ui/scheme_joystick");
    settings->controlTypeShiftRight();
    EXPECT_EQ(game::RunState::of(*world.engine).settings.controlType, 1);
}

TEST_F(Settings, FrameRateTypesSetVsyncAndRateAndAreStored) {
    struct Case {
        int type;
        int vsync;
        int rate;
    };
    // Types 0 and 1 have a vsync count of 1 and 2; types 2 to 4 have a count of zero and differ
    // only in their target rate.
    for (Case c : {Case{0, 1, 60}, Case{1, 2, 30}, Case{2, 0, 40}, Case{3, 0, 45}, Case{4, 0, 50}}) {
        const auto pacing = SettingsManager::framePacingOf(c.type);
        ASSERT_TRUE(pacing.has_value()) << c.type;
        EXPECT_EQ(pacing->vsyncCount, c.vsync) << c.type;
        EXPECT_EQ(pacing->targetFrameRate, c.rate) << c.type;
    }
    // The first values past either end of the range 0 to 4 give no pacing.
    EXPECT_FALSE(SettingsManager::framePacingOf(5).has_value());
    EXPECT_FALSE(SettingsManager::framePacingOf(-1).has_value());
    load();
    settings->changeFPS(7);  // unknown: recorded and stored all the same
    EXPECT_EQ(game::RunState::of(*world.engine).settings.fpsLimit, 7);
    EXPECT_EQ(world.store->getInt("FPSLimitType", -1), 7);
}

TEST_F(Settings, ResetRestoresEveryDefaultAndEachSchemesOptions) {
    load();
    // Fetched while the joystick scheme is on. The shift below switches this object off, and the
    // pointer is used again after the reset.
    auto* stick = world.find("Interface/Controls/Joystick Controls").getComponent<game::PlayerControllerJoystick>();
    ASSERT_NE(stick, nullptr);
    // Everything is moved off its default first, so that a value the reset misses shows up below.
    settings->changeSfxVolume(0.3f);
    settings->changeMusicVolume(0.9f);
    stick->changeOpaque(0.8f);
    settings->controlTypeShiftRight();
    settings->changeFPS(1);
    settings->setHighRes(false);
    settings->changeRenderScale(0.6f);
    settings->setGhost(false);
    settings->resetSettings();
    EXPECT_FLOAT_EQ(world.store->getFloat("RenderScale", -1), 1.0f);
    EXPECT_EQ(world.store->getInt("GhostOn", -1), 1);
    EXPECT_TRUE(settings->ghostToggle->isOn());
    EXPECT_FLOAT_EQ(world.render->renderScale(), 1.0f);
    EXPECT_FLOAT_EQ(world.store->getFloat("SFXVolume", -1), 1.0f);
    EXPECT_FLOAT_EQ(world.store->getFloat("MusicVolume", -1), 0.5f);
    EXPECT_EQ(world.store->getInt("ControlType", -1), 0);
    EXPECT_EQ(world.store->getInt("FPSLimitType", -1), 0);
    EXPECT_EQ(world.store->getInt("HighResOn", -1), 1);
    EXPECT_TRUE(highRes());
    // The joystick scheme was inactive when the reset ran, so its own options must be reached all
    // the same.
    EXPECT_FLOAT_EQ(world.store->getFloat("JoystickAlpha", -1), 0.25f);
    EXPECT_FLOAT_EQ(stick->opaqueSlider->value(), 0.25f);
    EXPECT_FLOAT_EQ(settings->musicSlider->value(), 0.5f);
    EXPECT_EQ(settings->fpsLimitDropDown->value(), 0);
    EXPECT_EQ(picture(), "ui/scheme_joystick");
}

TEST_F(Settings, TheSlidersOfThePanelDriveTheSettings) {
    load();
    // Going through the widgets tests their wiring to the manager. No frame runs before the
    // checks, so the change must take effect within the call. A volume of 0.1 gives 20 *
    // log10(0.1) = -20 dB.
    settings->musicSlider->setValue(0.1f);
    EXPECT_NEAR(mixer("musicVol"), -20.0f, 1e-3f);
    EXPECT_FLOAT_EQ(world.store->getFloat("MusicVolume", -1), 0.1f);
    settings->highResToggle->setIsOn(false);
    EXPECT_FALSE(highRes());
    EXPECT_EQ(world.store->getInt("HighResOn", -1), 0);
    settings->fpsLimitDropDown->setValue(1);
    EXPECT_EQ(world.store->getInt("FPSLimitType", -1), 1);
}

TEST_F(Settings, TheRenderScaleStaysBetweenHalfAndFull) {
    load();
    // Pairs of asked and applied scale: 0.2 is raised to 0.5 and 1.5 lowered to 1. NaN compares
    // false with both limits, so a plain range check would let it through; it must become 1.
    const std::vector<std::pair<float, float>> cases = {
        {0.75f, 0.75f}, {0.5f, 0.5f}, {0.2f, 0.5f}, {1.5f, 1.0f}, {std::nanf(""), 1.0f}};
    for (auto [asked, applied] : cases) {
        settings->changeRenderScale(asked);
        EXPECT_FLOAT_EQ(world.render->renderScale(), applied) << asked;
        EXPECT_FLOAT_EQ(world.store->getFloat("RenderScale", -1), applied) << asked;
    }
    settings->renderScaleSlider->setValue(0.8f);
    EXPECT_FLOAT_EQ(world.render->renderScale(), 0.8f);
    // A damaged store reads as the full size.
    world.store->setFloat("RenderScale", 0.1f);
    // A stored 0.1 loads as 1, not as the lower limit of 0.5 that the same value would get through
    // changeRenderScale. The scale was 0.8 just before, so the 1 can only come from this load.
    settings->loadSettings();
    EXPECT_FLOAT_EQ(world.render->renderScale(), 1.0f);
}

}  // namespace
