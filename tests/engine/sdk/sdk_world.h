#pragma once
// An engine on the interface fixture scene with the stand-ins' pump, for the stand-in tests.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/sdk/sdk_pump.h"
#include "engine/ui/register.h"

namespace sdktest {

inline std::filesystem::path freshFolder() {
    static std::atomic<int> counter{0};
    auto folder = std::filesystem::temp_directory_path() /
                  ("tw-sdk-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

using engine::Input;
using engine::InputAction;

class World {
public:
    World() : folder(freshFolder()) {
        engine::registerUi();
        engine::sdk::registerSdk();
        engine::ProjectSettings project;
        project.scenes = {"test_ui"};
        engine = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS), project);
        engine->loadSceneNow("test_ui");
    }
    ~World() {
        engine.reset();
        std::filesystem::remove_all(folder);
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Frames of real time, 0.1 s each, until `seconds` have passed.
    void run(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 0.1) engine->runFrame(0.1);
    }
    bool shown(const std::string& path) const { return engine->scene().find(path) != nullptr; }
    // Escape goes down in the next frame; true when something in that frame took it.
    bool pressBackTaken() {
        Input& input = Input::of(*engine);
        input.beginFrame();
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = SDLK_ESCAPE;
        input.handleEvent(event);
        engine->runFrame(0.1);
        const bool taken = !input.actionPressed(InputAction::Back);
        input.beginFrame();
        return taken;
    }

    std::filesystem::path folder;
    std::unique_ptr<engine::Engine> engine;
};

}  // namespace sdktest
