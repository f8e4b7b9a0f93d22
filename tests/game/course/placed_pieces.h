#pragma once
// Builds a real segment template of any generator by stepping its routine by hand, and records
// the pieces it placed beside the segment, step by step, relative to the segment's origin; the
// pieces stay in the scene for checks that run the world on.
#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "course_world.h"
#include "game/course/game_platform.h"

namespace course_test {

struct PlacedPiece {
    std::string name;            // the template's root name ("Road", "Mine", "Conveyor", ...)
    glm::vec3 offset;            // local position less the segment's local position
    glm::quat rotation;          // local rotation
    int step;                    // 1-based step of the routine that placed it
    engine::Ref<engine::GameObject> object;  // alive until the build's world goes
};

struct PlacedBuild {
    std::vector<PlacedPiece> pieces;
    int steps = 0;
    float endXOffset = 0.0f;
    float endZOffset = 0.0f;

    std::vector<PlacedPiece> named(const std::string& name) const {
        std::vector<PlacedPiece> out;
        for (const PlacedPiece& p : pieces)
            if (p.name == name) out.push_back(p);
        return out;
    }
};

// Clones `templateName` under a content root at `origin`, lets `tweak` change the clone's fields,
// and runs its routine to the end. The pieces stay in the scene for further checks.
template <class Segment>
PlacedBuild buildPlaced(CourseWorld& world, const std::string& templateName,
                          const std::function<void(Segment&)>& tweak = {}, const glm::vec3& origin = {1.5f, 0.0f, 10.0f}) {
    engine::GameObject& root = world.engine().scene().createObject("Content");
    engine::GameObject& segmentObject = world.spawn(templateName, &root.transform());
    segmentObject.transform().setLocalPosition(origin);
    auto* segment = segmentObject.getComponent<Segment>();
    if (tweak) tweak(*segment);

    PlacedBuild build;
    std::size_t seen = 1;  // the segment itself is the root's first child
    engine::Routine routine = segment->generate();
    bool more = true;
    while (more && build.steps < 10000) {
        more = routine.step();
        ++build.steps;
        for (; seen < root.children().size(); ++seen) {
            engine::GameObject& piece = *root.children()[seen];
            build.pieces.push_back({piece.name(), piece.transform().localPosition() - origin, piece.transform().localRotation(),
                                    build.steps, &piece});
        }
    }
    build.endXOffset = segment->endXOffset;
    build.endZOffset = segment->endZOffset;
    return build;
}

}  // namespace course_test
