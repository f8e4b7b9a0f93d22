// What recording a run costs a frame, beside the session's recording: the run's own coded frame
// and, at 60 frames a second, 0.83 steps of the ball's track. Busy frames (a finger dragging, the
// tilt changing), as while steering.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_setup.h"
#include "game/core/run_recorder.h"
#include "game/register.h"

namespace {

void BM_RunRecorderFrame(benchmark::State& state) {
    game::registerAll();
    engine::Engine engine(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
    engine.setService(std::shared_ptr<engine::PreferenceStore>(engine::PreferenceStore::unsaved()));
    engine::Input& input = engine.setService(std::make_shared<engine::Input>());
    engine::attachRenderer(engine, nullptr);
    engine.setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
    game::RunRecorder& recorder = game::RunRecorder::install(engine, {3, false, false, {}});
    engine.loadSceneNow("Meadow");  // a run starts
    input.beginFrame();
    const int finger = input.injectTouchDown({100.0f, 100.0f});
    int n = 0;
    for (auto _ : state) {
        input.beginFrame();
        input.injectTouchMove(finger, {200.0f + static_cast<float>(n % 300), 300.0f});
        input.injectAcceleration(glm::vec3(0.3f * std::sin(0.01f * static_cast<float>(n)), -0.5f, -0.8f));
        double seconds = 1.0 / 60.0;
        recorder.frame(seconds, input);
        if (n % 6 != 5) recorder.stepOfPlay({0.1f * static_cast<float>(n % 50), 1.0f, 0.4f * static_cast<float>(n)}, 1.0f);
        ++n;
    }
    state.counters["frames_recorded"] = static_cast<double>(recorder.framesThisRun());
}
BENCHMARK(BM_RunRecorderFrame);

}  // namespace
