// The engine layers' scene systems come in the order register_layers.h writes down: it is the
// order in which every frame phase calls them.
#include <typeindex>

#include <gtest/gtest.h>

#include "engine/core/scene_system.h"
#include "engine/layers/register_layers.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/sdk/sdk_pump.h"
#include "engine/ui/ui_system.h"

namespace {

TEST(RegisterLayers, SceneSystemsComeInTheWrittenOrder) {
    engine::registerLayers();
    engine::registerLayers();  // a second call changes nothing
    const auto& factories = engine::SceneSystems::factories();
    ASSERT_EQ(factories.size(), 5u);
    EXPECT_EQ(factories[0].first, std::type_index(typeid(engine::PhysicsWorld)));
    // [1] is the audio layer's frame system, which only its own file names.
    EXPECT_EQ(factories[2].first, std::type_index(typeid(engine::RenderSystem)));
    EXPECT_EQ(factories[3].first, std::type_index(typeid(engine::UiSystem)));
    EXPECT_EQ(factories[4].first, std::type_index(typeid(engine::sdk::SdkPump)));
}

}  // namespace
