#pragma once
// GameSettings: the current values of the player's settings, shared by every scene (kept in the
// run state; SettingsManager loads, applies and stores them).
namespace game {

struct GameSettings {
    float sfxVolume = 0.0f;
    float musicVolume = 0.0f;
    int controlType = 0;
    int fpsLimit = 0;
    bool highResOn = false;
    float renderScale = 1.0f;  // of the window's size the world is drawn at, 0.5 to 1
    bool ghostOn = true;       // the ghost of the best run rolls beside the ball
};

}  // namespace game
