#pragma once
// A running engine with the services the game needs (store in a fresh temporary folder, input,
// null renderer, silent audio), for the game-core tests.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/register.h"

namespace coretest {

// A fresh, empty folder for one test's store; removed with the world that made it.
inline std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("tw-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

class World {
public:
    // A world on `folder` (a fresh one when empty), keeping the folder when `keep` is set.
    explicit World(std::filesystem::path folder = {}, bool keep = false)
        : folder_(folder.empty() ? freshFolder() : std::move(folder)), keep_(keep) {
        game::registerAll();
        engine = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        store = &engine->setService(std::make_shared<engine::PreferenceStore>(folder_));
        engine->setService(std::make_shared<engine::Input>());
        render = &engine::attachRenderer(*engine, nullptr);
        engine->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
    }
    ~World() {
        engine.reset();
        if (!keep_) std::filesystem::remove_all(folder_);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Loads the game scene and runs one frame so that every behaviour has started.
    void loadMeadow() {
        engine->loadSceneNow("Meadow");
        engine->runFrame(1.0 / 60.0);
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) engine->runPhysicsStep();
    }
    const std::filesystem::path& folder() const { return folder_; }

    std::unique_ptr<engine::Engine> engine;
    engine::PreferenceStore* store = nullptr;
    engine::RenderContext* render = nullptr;

private:
    std::filesystem::path folder_;
    bool keep_;
};

// Puts the application clock on a source whose millisecond rises by one per read, so that
// every draw of the random source re-seeds differently; restores the system clock after.
class CountingClock {
public:
    CountingClock() {
        engine::Clock::application().setSource([this] {
            engine::LocalTime t;
            t.millisecond = 1 + (reads_++ % 999);
            return t;
        });
    }
    ~CountingClock() { engine::Clock::application().useSystemTime(); }

private:
    int reads_ = 0;
};

}  // namespace coretest
