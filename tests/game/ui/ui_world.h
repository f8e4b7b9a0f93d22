#pragma once
// A running engine with the services the interface needs (store in a fresh temporary folder,
// input, null renderer, silent audio, statistics), and helpers to run real time.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/stats_report.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/register.h"
#include "../key_press.h"

namespace uitest {

inline std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("tw-ui-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The game's scene list with the tests' fixture scenes (tests/data/content/scenes) after it.
inline engine::ProjectSettings projectWithFixtures() {
    engine::ProjectSettings project = engine::ProjectSettings::load(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
    for (const char* fixture : {"test_interface", "test_course"}) project.scenes.emplace_back(fixture);
    return project;
}

class World {
public:
    World() : folder_(freshFolder()) {
        game::registerAll();
        engine = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS),
                                                  projectWithFixtures());
        store = &engine->setService(std::make_shared<engine::PreferenceStore>(folder_));
        engine->setService(std::make_shared<engine::Input>());
        stats = &engine->setService(std::make_shared<engine::StatsReport>());
        render = &engine::attachRenderer(*engine, nullptr);
        audio = &engine->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
    }
    ~World() {
        engine.reset();
        std::filesystem::remove_all(folder_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The interface fixture scene (progress, audio manager and the in-game interface), started.
    void loadInterface() {
        engine->loadSceneNow("test_interface");
        engine->runFrame(1.0 / 60.0);
    }
    // Runs frames of `step` seconds of real time until `seconds` have passed.
    void run(double seconds, double step = 0.01) {
        for (double t = 0.0; t < seconds - 1e-9; t += step) engine->runFrame(step);
    }
    // One frame in which `key` (an SDL key code) went down, as the program feeds SDL's key events.
    void pressKey(int key) { gametest::pressKey(*engine, key); }
    engine::GameObject& find(const std::string& path) const {
        engine::GameObject* o = engine->find(path);
        if (!o) throw std::runtime_error("no object at " + path);
        return *o;
    }

    std::unique_ptr<engine::Engine> engine;
    engine::PreferenceStore* store = nullptr;
    engine::StatsReport* stats = nullptr;
    engine::RenderContext* render = nullptr;
    engine::AudioSystem* audio = nullptr;

private:
    std::filesystem::path folder_;
};

}  // namespace uitest
