#pragma once
// Builds a real grid segment template by stepping its routine by hand and records every piece
// the routine made, step by step, in the coordinates the build works in.
#include <functional>
#include <string>

#include "game/course/grid_platform_instantiator.h"
#include "segment_build.h"

namespace course_test {

// Pieces: "Tile" (any tile template: "Tile", "TileSlope"), "Gem", "Stair".
using GridBuild = SegmentBuild<game::PlatformInstantiator>;

struct BuildOptions {
    std::function<void(game::PlatformInstantiator&)> tweak;
    // After this many steps the segment moves to a second content root 20 units behind, keeping
    // its world placement (what the floating origin's migration does); 0: never.
    int migrateAfterStep = 0;
};

inline GridBuild buildGrid(CourseWorld& world, const std::string& templateName, const BuildOptions& options = {}) {
    SegmentBuildOptions<game::PlatformInstantiator> segmentOptions;
    segmentOptions.tweak = options.tweak;
    segmentOptions.migrateAfterStep = options.migrateAfterStep;
    segmentOptions.kindOf = [](const std::string& name) { return name.rfind("Tile", 0) == 0 ? std::string("Tile") : name; };
    return buildSegment(world, templateName, segmentOptions);
}

}  // namespace course_test
