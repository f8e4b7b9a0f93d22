#pragma once
// RunConductor: the run being played, as the parts below the conductor see it (the ball's
// controls, the camera, the menus, the ads): its state, its death height and pause blend, and the
// pause, resume and retry the menus ask for, and the game-over panel the ads held back. The game
// scene's SceneManager is the one conductor.
namespace game {

enum class GameState {
    Game,      // the run is being played
    Paused,    // pause menu open, time frozen
    Resuming,  // count-down (or the one-frame hand-over after a retry)
    GameOver,  // the ball fell below the death height
};

class RunConductor {
public:
    virtual GameState currentState() const = 0;
    // Below this height the run ends.
    virtual float deathHeight() const = 0;
    // 0 in play to 1 paused: how far the pause blend has gone.
    virtual float pauseBlend() const = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void retry() = 0;
    // Opens the game-over panel an interstitial held back.
    virtual void openGameOverPanel() = 0;
    // Stops the run where it is, without a fall and without counting one (a replay left midway):
    // time stands still behind the game-over panel.
    virtual void halt() = 0;

protected:
    ~RunConductor() = default;
};

}  // namespace game
