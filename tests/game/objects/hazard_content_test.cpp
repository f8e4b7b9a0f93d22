// The hazard templates' wiring that the rest of the game relies on: the clean-up may remove
// them, and the ball hears belts as paper and machines as metal.
#include <gtest/gtest.h>

#include "game/audio/audio_manager.h"
#include "game/core/content_manager.h"
#include "hazard_world.h"

namespace {

using hazard_test::CourseWorld;

// The names are listed by hand, so a new hazard template is covered only once it is added here.
// Only the root's layer is checked, not those of its children.
TEST(HazardTemplates, AllLieOnLayersTheCleanUpRemoves) {
    CourseWorld world;
    for (const char* name : {"Course/Conveyor", "Course/Column", "Course/Crate", "Course/Deck", "Course/MetallWheel",
                             "Course/SandClockBox", "Course/Swing", "Course/Mine", "Course/Explosion", "Course/Road",
                             "Course/RoadLeft", "Course/RoadRight", "Course/RoadStart", "Course/RoadEnd",
                             "Segments/HazardColumns", "Segments/HazardWheels", "Segments/HazardSandClocks",
                             "Segments/HazardSwings", "Segments/ConveyorStraight", "Segments/ConveyorHills",
                             "Segments/MineRoad", "Segments/MineRoadWide"}) {
        const engine::GameObject& root = world.engine().templates().get(name);
        // A failure prints the template's name and the loop carries on, so one run reports every
        // wrong layer.
        EXPECT_TRUE(game::ContentManager::isRemovableLayer(root.layer())) << name;
    }
}

TEST(HazardTemplates, BeltsArePaperAndMachinesMetalAsTheAudioManagerKnowsThem) {
    CourseWorld world;
    auto& templates = world.engine().templates();
    const auto* audio = templates.get("Scene/Audio").getComponent<game::AudioManager>();
    ASSERT_NE(audio, nullptr);
    // Both materials must be set first: surfaceOf gives null for a missing child, collider or
    // material, and null would equal an unset paperMat.
    ASSERT_TRUE(audio->paperMat && audio->metallMat);
    auto surfaceOf = [&](const char* name, const char* child) {
        const engine::GameObject* object = templates.get(name).find(child);
        const engine::Collider* collider = object ? object->getComponent<engine::Collider>() : nullptr;
        // Materials are compared by identity, so a separate material with equal properties would
        // not count as paper or metal.
        return collider ? collider->sharedMaterial().get() : nullptr;
    };
    EXPECT_EQ(surfaceOf("Course/Conveyor", "Top"), audio->paperMat.get());
    EXPECT_EQ(surfaceOf("Course/Conveyor", "Bottom"), audio->paperMat.get());
    EXPECT_EQ(surfaceOf("Course/MetallWheel", "Bar"), audio->metallMat.get());
    // The path is followed from the template's root, so renaming or moving a child on the way
    // makes the lookup null and fails the check.
    EXPECT_EQ(surfaceOf("Course/Swing", "Pivot/Arm/Bob"), audio->metallMat.get());
}

}  // namespace
