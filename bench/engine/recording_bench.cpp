// What recording costs a frame: capturing what Input answers and coding it into the recording,
// for a frame like the one before (the common case) and for a busy one (a finger dragging, the
// tilt changing, a key going down), and what playing a frame back costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/input/input.h"
#include "engine/input/input_recorder.h"

namespace {

void busyFrame(engine::Input& input, int finger, int n) {
    input.injectTouchMove(finger, {200.0f + static_cast<float>(n % 300), 300.0f});
    input.injectAcceleration(glm::vec3(0.3f * std::sin(0.01f * static_cast<float>(n)), -0.5f, -0.8f));
    input.injectKey(n % 2 ? 0x20 : 0x40000050, n % 3 != 0);
}

// A fresh recorder before the reserved room runs out, outside the timing.
void keepRoom(benchmark::State& state, engine::InputRecorder& recorder) {
    if (recorder.frames().size() <= engine::InputRecorder::kReservedBytes - 4096) return;
    state.PauseTiming();
    recorder = engine::InputRecorder();
    state.ResumeTiming();
}

void BM_RecordQuietFrame(benchmark::State& state) {
    engine::Input input;
    engine::InputRecorder recorder;
    input.beginFrame();
    input.injectTouchDown({100.0f, 100.0f});
    for (auto _ : state) {
        input.beginFrame();
        recorder.addFrame(1.0 / 60.0, input);
        keepRoom(state, recorder);
    }
}
BENCHMARK(BM_RecordQuietFrame);

void BM_RecordBusyFrame(benchmark::State& state) {
    engine::Input input;
    engine::InputRecorder recorder;
    input.beginFrame();
    const int finger = input.injectTouchDown({100.0f, 100.0f});
    int n = 0;
    for (auto _ : state) {
        input.beginFrame();
        busyFrame(input, finger, ++n);
        recorder.addFrame(n % 7 ? 1.0 / 60.0 : 1.0 / 30.0, input);
        keepRoom(state, recorder);
    }
}
BENCHMARK(BM_RecordBusyFrame);

void BM_ReplayBusyFrame(benchmark::State& state) {
    engine::Input input;
    engine::InputRecorder recorder;
    input.beginFrame();
    const int finger = input.injectTouchDown({100.0f, 100.0f});
    for (int n = 0; n < 3600; ++n) {
        input.beginFrame();
        busyFrame(input, finger, n);
        recorder.addFrame(1.0 / 60.0, input);
    }
    engine::InputRecording recording;
    recording.frameCount = recorder.frameCount();
    recording.frames = recorder.frames();
    engine::Input replayed;
    engine::InputFrame frame;
    double seconds = 0.0;
    auto player = std::make_unique<engine::RecordingPlayer>(recording);
    for (auto _ : state) {
        if (!player->next(seconds, frame)) {
            state.PauseTiming();
            player = std::make_unique<engine::RecordingPlayer>(recording);
            state.ResumeTiming();
            continue;
        }
        replayed.beginFrame();
        replayed.playFrame(frame);
    }
}
BENCHMARK(BM_ReplayBusyFrame);

}  // namespace
