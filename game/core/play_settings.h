#pragma once
// The stored settings that change how a run plays (control scheme, tilt sensitivity and
// calibration, the joystick's size and kind, the skin, the best score the sign marks): a
// recording keeps them so that its replay plays under the same ones.
#include <array>
#include <string_view>

namespace game {

inline constexpr std::array<std::string_view, 9> kPlaySettingKeys = {
    "ControlType",   "Acceleration",  "CalibrationX",    "CalibrationY", "JoystickAlpha",
    "JoystickScale", "JoystickDynamic", "SelectedSkin", "BestScore"};

}  // namespace game
