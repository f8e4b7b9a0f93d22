/*
 * Builds a complete game for one test and takes it down afterwards, so that tests can work on real
 * scenes through object paths. The constructor fixes the clock, makes the engine and adds its
 * services; a test then loads a scene, lets frames pass, presses buttons and asks what is shown.
 * The clock belongs to the whole process and goes back to system time when a world ends, so two
 * worlds must not live at the same time.
 */
#pragma once
// A running game with the ad network and game-services stand-ins (store and leaderboard in a
// fresh folder, null renderer, silent audio) and the application clock on a scripted time.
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
#include "engine/render/render_setup.h"
#include "engine/sdk/ad_network.h"
#include "engine/sdk/game_services.h"
#include "engine/ui/button.h"
#include "game/register.h"

namespace servicestest {

// The process id keeps parallel test processes apart and the counter keeps the worlds of one
// process apart, as in "tw-services-4711-0" and "tw-services-4711-1".
inline std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("tw-services-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a folder of the same name may remain from a run that did not
    // clean up.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// 2026-12-24 12:00 local time, in minutes since 0001-01-01.
inline std::int64_t noonMinutes() { return engine::minutesSince0001(2026, 12, 24, 12, 0); }

class World {
public:
    // `ads`: a profile of settings/ads.json, or "" for a network with `profile`.
    explicit World(const std::string& ads = "normal", engine::sdk::AdProfile profile = {}) : folder(freshFolder()) {
        game::registerAll();
        // Must stay the same moment as noonMinutes(), from which tests work out stored times.
        engine::Clock::application().setFixedTime({2026, 12, 24, 12, 0, 0, 0});
        engine = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        store = &engine->setService(std::make_shared<engine::PreferenceStore>(folder));
        engine->setService(std::make_shared<engine::Input>());
        engine::attachRenderer(*engine, nullptr);
        engine->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
        engine::sdk::AdSettings settings = engine::sdk::AdSettings::load(engine->content());
        // The given profile is entered under a name of its own, because the network picks its
        // profile by name.
        if (ads.empty()) settings.profiles["scripted"] = profile;
        network = &engine->setService(
            std::make_shared<engine::sdk::AdNetwork>(settings, ads.empty() ? "scripted" : ads, 11u));
        services = &engine->setService(std::make_shared<engine::sdk::GameServices>(
            engine::sdk::GameServicesSettings::load(engine->content()), folder));
    }
    ~World() {
        // The engine goes first, while the folder given to its services still exists.
        engine.reset();
        engine::Clock::application().useSystemTime();
        std::filesystem::remove_all(folder);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    void load(const std::string& scene) {
        engine->loadSceneNow(scene);
        // One frame runs so that tests see the scene after its first update.
        engine->runFrame(1.0 / 60.0);
    }
    // Frames of `step` seconds of real time until `seconds` have passed.
    void run(double seconds, double step = 0.1) {
        // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // which would add an eleventh frame to run(1.0). Only whole steps are run, so run(0.25)
        // takes three frames and passes 0.3 s.
        for (double t = 0.0; t < seconds - 1e-9; t += step) engine->runFrame(step);
    }
    bool shown(const std::string& path) const { return engine->find(path) != nullptr; }
    void press(const std::string& path) {
        engine::GameObject* object = engine->find(path);
        // Throwing makes the test fail with the path in its message instead of crashing on a null
        // pointer.
        if (!object) throw std::runtime_error(path + " is not shown");
        object->getComponent<engine::Button>()->press();
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
    // These three pointers do not own their services and are valid only as long as the engine.
    engine::PreferenceStore* store = nullptr;
    engine::sdk::AdNetwork* network = nullptr;
    engine::sdk::GameServices* services = nullptr;
};

}  // namespace servicestest
