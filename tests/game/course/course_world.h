#pragma once
// A headless engine with the game's services and a GameManager, for the course tests: real
// content, real templates, the null render device and no sound device.
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/platform/preference_store.h"
#include "engine/render/render_setup.h"
#include "game/core/content_manager.h"
#include "game/core/game_manager.h"
#include "game/register.h"

namespace course_test {

class CourseWorld {
public:
    CourseWorld() {
        game::registerAll();
        static std::atomic<int> counter{0};
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("tumbleway-course-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        std::filesystem::create_directories(dataDir_);
        engine_ = std::make_unique<engine::Engine>(engine::Content::fromSearchPath(TUMBLEWAY_CONTENT_DIRS));
        engine_->setService(std::make_shared<engine::PreferenceStore>(dataDir_));
        engine_->setService(std::make_shared<engine::Input>());
        engine::attachRenderer(*engine_, nullptr);
        engine::GameObject& manager = engine_->scene().createObject("GameManager");
        game_ = &manager.addComponent<game::GameManager>();
    }
    ~CourseWorld() {
        engine_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataDir_, ignored);
    }
    CourseWorld(const CourseWorld&) = delete;
    CourseWorld& operator=(const CourseWorld&) = delete;

    engine::Engine& engine() { return *engine_; }
    game::GameManager& game() { return *game_; }

    // A live clone of a content template under `parent` (a scene root when nullptr).
    engine::GameObject& spawn(const std::string& templateName, engine::Transform* parent = nullptr) {
        return engine_->instantiate(engine_->templates().get(templateName), parent);
    }

    void physicsSteps(int count) {
        for (int i = 0; i < count; ++i) engine_->runPhysicsStep();
    }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
    game::GameManager* game_ = nullptr;
};

}  // namespace course_test
