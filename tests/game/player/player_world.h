#pragma once
// A headless engine with the game's services, for the ball, control and camera tests: the real
// content and templates, the null render device, no sound device, a store in a temp folder.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_context.h"
#include "engine/render/render_setup.h"
#include "game/register.h"

namespace player_test {

class PlayerWorld {
public:
    PlayerWorld() {
        game::registerAll();
        static std::atomic<int> counter{0};
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tumbleway-player-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dataDir_);
        engine_ = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        store_ = &engine_->setService(std::make_shared<engine::PreferenceStore>(dataDir_));
        input_ = &engine_->setService(std::make_shared<engine::Input>());
        engine_->setService(std::shared_ptr<engine::AudioSystem>(engine::AudioSystem::create(false)));
        render_ = &engine::attachRenderer(*engine_, nullptr);
    }
    ~PlayerWorld() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::PreferenceStore& store() { return *store_; }
    engine::Input& input() { return *input_; }
    engine::RenderContext& render() { return *render_; }

    // A live clone of a content template under `parent` (a scene root when nullptr).
    engine::GameObject& spawn(const std::string& templateName, engine::Transform* parent = nullptr) {
        return engine_->instantiate(engine_->templates().get(templateName), parent);
    }
    void physicsSteps(int count) {
        for (int i = 0; i < count; ++i) engine_->runPhysicsStep();
    }
    // Frames as the app runs them: the input's frame starts, this frame's fingers and keys come
    // in (`events`), then the engine's frame runs.
    template <class Events>
    void frame(Events&& events, double seconds = 1.0 / 60.0) {
        input_->beginFrame();
        events(*input_);
        engine_->runFrame(seconds);
    }
    void frames(int count, double seconds = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) frame([](engine::Input&) {}, seconds);
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    engine::PreferenceStore* store_ = nullptr;
    engine::Input* input_ = nullptr;
    engine::RenderContext* render_ = nullptr;
};

}  // namespace player_test
