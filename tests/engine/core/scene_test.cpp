#include <gtest/gtest.h>

#include "core_fixture.h"

using fixture::log;
using fixture::Recorder;

namespace {

using Scenes = fixture::CoreTest;

// A singleton as the game writes them: the first keeps itself, a later duplicate removes itself.
struct Singleton : engine::Behaviour {
    static inline engine::Ref<Singleton> instance;
    void onCreate() override {
        if (instance && instance.get() != this) {
            gameObject().destroy();
            return;
        }
        instance = this;
        gameObject().keepAcrossScenes();
    }
    void onStart() override { log().push_back("singleton.start"); }
    void onFrame() override { log().push_back("singleton.frame"); }
};

TEST_F(Scenes, SwitchReplacesTheSceneAtTheEndOfTheFrameAndKeepsKeptObjects) {
    engine::ComponentRegistry::add<Singleton>("Singleton");
    engine.loadSceneNow("first");
    auto& kept = engine.scene().createObject("kept");
    kept.addComponent<Singleton>();
    kept.addComponent<Recorder>();
    engine::Ref<engine::GameObject> walker = engine.find("Walker");
    engine.runFrame(0.02);
    // Moved to the kept scene from its own creation hook, it still gets every later hook.
    EXPECT_NE(std::find(log().begin(), log().end(), "singleton.start"), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "singleton.frame"), log().end());

    log().clear();
    engine.loadScene("second");
    EXPECT_EQ(engine.scene().name(), "first");
    engine.runFrame(0.02);
    EXPECT_EQ(engine.scene().name(), "second");
    EXPECT_EQ(engine.scene().buildIndex(), 1);
    EXPECT_FALSE(walker);
    EXPECT_NE(engine.find("kept"), nullptr);
    // The kept recorder ran through the frame; the old scene's removal hooks ran; the new scene was created.
    EXPECT_NE(std::find(log().begin(), log().end(), "manager.destroy"), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "second.create"), log().end());
    EXPECT_NE(std::find(log().begin(), log().end(), "kept.frame"), log().end());

    // A duplicate singleton in a later scene removes itself.
    auto& duplicate = engine.scene().createObject("duplicate");
    duplicate.addComponent<Singleton>();
    engine::Ref<engine::GameObject> duplicateRef = &duplicate;
    engine.runFrame(0.02);
    EXPECT_FALSE(duplicateRef);
    EXPECT_EQ(Singleton::instance->gameObject().name(), "kept");

    log().clear();
    engine.runFrame(0.02);
    EXPECT_EQ(log(), (std::vector<std::string>{"kept.step", "second.step", "singleton.frame", "kept.frame", "second.frame"}));
    EXPECT_THROW(engine.loadScene("nowhere"), engine::ContentError);
    EXPECT_THROW(engine.loadScene(7), engine::ContentError);
}

}  // namespace
