// A copy of a template (a segment, a course piece) allocates for what it adds and nothing more:
// each object, its component list and its child list, each component and what its fields hold.
// The bookkeeping of the copy (the table from originals to copies, the list of copied
// components) is kept from copy to copy.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "core_world.h"
#include "engine/core/allocation_counter.h"
#include "engine/core/cloning.h"
#include "engine/core/game_object.h"
#include "engine/core/template_store.h"

namespace {

struct TreeSize {
    std::size_t objects = 0, parents = 0, components = 0;
};

void measure(const engine::GameObject& object, TreeSize& size) {
    ++size.objects;
    size.parents += object.children().empty() ? 0 : 1;
    size.components += object.components().size();
    for (const auto& child : object.children()) measure(*child, size);
}

TEST(CopyAllocations, ACopyOfEverySegmentAndPieceAllocatesOnlyForWhatItAdds) {
    coretest::World world;
    std::set<std::string> copied;  // a template found under more than one content root is copied once
    for (const auto& root : world.engine->content().roots()) {
        for (const char* folder : {"Segments", "Course"}) {
            const std::filesystem::path templates = root / "templates" / folder;
            if (!std::filesystem::is_directory(templates)) continue;
            for (const auto& entry : std::filesystem::directory_iterator(templates)) {
                if (entry.path().extension() != ".json") continue;
                const std::string name = std::string(folder) + "/" + entry.path().stem().string();
                if (!copied.insert(name).second) continue;
                const engine::GameObject& original = world.engine->templates().get(name);
                TreeSize size;
                measure(original, size);
                engine::cloneTree(original);  // the first copy of the program sizes the bookkeeping
                engine::allocations::setCounting(true);
                const std::uint64_t before = engine::allocations::countOnThisThread();
                const std::unique_ptr<engine::GameObject> copy = engine::cloneTree(original);
                const std::uint64_t made = engine::allocations::countOnThisThread() - before;
                engine::allocations::setCounting(false);
                ASSERT_NE(copy, nullptr);
                // An object, its component list and its child list; a component (the transform
                // among them), and on average no more than one allocation of its fields.
                const std::size_t allowed = 2 * size.objects + size.parents + 2 * size.components;
                EXPECT_LE(made, allowed) << name << ": " << size.objects << " objects, " << size.components
                                         << " components";
            }
        }
    }
    EXPECT_GT(copied.size(), 40u) << "the segment and piece templates of the content";
}

}  // namespace
