#pragma once
// The stored settings that change how a run plays (control scheme, tilt sensitivity and
// calibration, the joystick's size and kind, the skin, the best score the sign marks): a
// recording keeps them so that its replay plays under the same ones.
#include <array>
#include <string_view>

#include "engine/input/input_recording.h"

namespace engine {
class PreferenceStore;
}

namespace game {

inline constexpr std::array<std::string_view, 9> kPlaySettingKeys = {
    "ControlType",   "Acceleration",  "CalibrationX",    "CalibrationY", "JoystickAlpha",
    "JoystickScale", "JoystickDynamic", "SelectedSkin", "BestScore"};

// The play settings as `store` holds them now, each as text with its kind in front (exact for
// numbers); a setting not stored has an empty text.
engine::InputRecording::Named recordPlaySettings(const engine::PreferenceStore& store);
// Puts recorded settings into `store` (texts it cannot read are left out).
void applyPlaySettings(engine::PreferenceStore& store, const engine::InputRecording::Named& settings);

}  // namespace game
