#pragma once
// RunHud: the in-game interface as the things on the course see it: told when the run's score or
// gems changed and when the ball passed the best score. The game scene's GameMenuManager is it.
namespace game {

class RunHud {
public:
    // Refreshes the HUD score and gem counter.
    virtual void updateUI() = 0;
    // The ball passed the best-score sign: this run is a new best.
    virtual void onRecordBeat() = 0;

protected:
    ~RunHud() = default;
};

}  // namespace game
