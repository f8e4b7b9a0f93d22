// Costs of the object model: dispatching a physics step to idle behaviours, cloning a template,
// and the heap allocations a step makes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/allocation_counter.h"
#include "engine/core/cloning.h"
#include "engine/core/component_registry.h"
#include "engine/core/engine.h"

namespace {

struct Idle : engine::Behaviour {};

struct Tagged : engine::Behaviour {
    float value = 0.0f;
    engine::Ref<engine::GameObject> other;
    static constexpr auto fields() {
        return std::tuple{engine::field("value", &Tagged::value), engine::field("other", &Tagged::other)};
    }
};

engine::ProjectSettings benchProject() {
    engine::ProjectSettings project;
    project.scenes = {"bench"};
    return project;
}

// One physics step of a scene holding 10,000 behaviours that do nothing themselves.
void BM_PhysicsStepDispatch(benchmark::State& state) {
    engine::Engine engine(engine::Content{}, benchProject());
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.scene().createObject("idle").addComponent<Idle>();
    engine.runPhysicsStep();  // the pending starts
    engine::allocations::setCounting(true);
    const auto before = engine::allocations::countOnThisThread();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state) engine.runPhysicsStep();
    const double elapsedNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - started).count();
    const double steps = static_cast<double>(state.iterations());
    state.counters["ns_per_behaviour"] = elapsedNs / (steps * count);
    state.counters["allocations_per_step"] = static_cast<double>(engine::allocations::countOnThisThread() - before) / steps;
    engine::allocations::setCounting(false);
}
BENCHMARK(BM_PhysicsStepDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Instantiating a template of ten objects with a behaviour each, then removing the copies.
void BM_CloneTenObjectTemplate(benchmark::State& state) {
    engine::ComponentRegistry::add<Tagged>("Tagged");
    engine::Engine engine(engine::Content{}, benchProject());
    auto root = engine::GameObject::create("root");
    root->addComponent<Tagged>();
    for (int i = 0; i < 9; ++i) {
        auto child = engine::GameObject::create("child");
        child->addComponent<Tagged>().other = root.get();
        root->addChild(std::move(child));
    }
    for (auto _ : state) {
        engine::GameObject& copy = engine.instantiate(*root, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        copy.destroy();
        engine.scene().flushRemovals();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CloneTenObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
