#pragma once
// The values of RunState a run's course reads and that carry over from run to run (the gem
// spacing of columns, the wheels' turning, the sand clocks' phase), as a recording keeps them:
// a run played again by itself starts them where the run did.
#include "engine/input/input_recording.h"

namespace game {

class RunState;

engine::InputRecording::Named snapshotOfRun(const RunState& run);
// Puts a snapshot back; values it lacks or cannot read keep what `run` holds.
void restoreRun(RunState& run, const engine::InputRecording::Named& snapshot);

}  // namespace game
