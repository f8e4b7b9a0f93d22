#pragma once
// Builds a real segment template by stepping its routine by hand and records every piece the
// routine made, step by step, in the coordinates the build works in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "course_world.h"
#include "engine/core/component_registry.h"

namespace course_test {

struct Piece {
    std::string kind;    // the piece's name (the template's root name), or what `kindOf` made of it
    glm::vec3 position;  // in the segment parent's coordinates at the start of the build
    glm::quat rotation;  // local rotation
    int step;            // 1-based physics step of the build that made it
    glm::vec3 scale{1.0f};                    // local scale
    const engine::GameObject* object = nullptr;  // the piece itself, alive until the build's roots go
};

template <class Segment>
struct SegmentBuild {
    std::vector<Piece> pieces;
    int steps = 0;
    glm::vec3 origin{0.0f};  // the segment's local position
    // The segment's authored values, read before the build wrote its exit offsets.
    std::shared_ptr<Segment> authored = std::make_shared<Segment>();
    float endXOffset = 0.0f;  // what the build wrote back
    float endZOffset = 0.0f;

    std::vector<Piece> of(const std::string& kind) const {
        std::vector<Piece> out;
        for (const Piece& p : pieces)
            if (p.kind == kind) out.push_back(p);
        return out;
    }
};

template <class Segment>
struct SegmentBuildOptions {
    std::function<void(Segment&)> tweak;
    // After this many steps the segment moves to a second content root 20 units behind, keeping
    // its world placement (what the floating origin's migration does); 0: never.
    int migrateAfterStep = 0;
    // What a piece counts as, from its name; the name itself when empty.
    std::function<std::string(const std::string&)> kindOf;
    // Called after the build, while its pieces still live.
    std::function<void(const SegmentBuild<Segment>&)> inspect;
};

template <class Segment>
SegmentBuild<Segment> buildSegment(CourseWorld& world, const std::string& templateName,
                                   const SegmentBuildOptions<Segment>& options = {}) {
    engine::Scene& scene = world.engine().scene();
    engine::GameObject& rootA = scene.createObject("Content");
    engine::GameObject& rootB = scene.createObject("Content");
    rootB.transform().setPosition({0.0f, 0.0f, -20.0f});
    engine::GameObject& segmentObject = world.spawn(templateName, &rootA.transform());
    segmentObject.transform().setLocalPosition({1.5f, 0.0f, 10.0f});
    auto* segment = segmentObject.getComponent<Segment>();
    if (options.tweak) options.tweak(*segment);

    SegmentBuild<Segment> build;
    build.origin = segmentObject.transform().localPosition();
    engine::ComponentRegistry::of(*segment)->copyFields(*build.authored, *segment);

    std::vector<const engine::GameObject*> known{&segmentObject};
    auto isKnown = [&](const engine::GameObject* o) {
        for (const engine::GameObject* k : known)
            if (k == o) return true;
        return false;
    };
    auto collect = [&](int step) {
        // Build coordinates: the offset from the segment in the world, from its starting place.
        const glm::vec3 segmentWorld = segmentObject.transform().position();
        for (engine::GameObject* root : {&rootA, &rootB})
            for (const auto& child : root->children()) {
                if (isKnown(child.get())) continue;
                known.push_back(child.get());
                const std::string kind = options.kindOf ? options.kindOf(child->name()) : child->name();
                build.pieces.push_back({kind, child->transform().position() - segmentWorld + build.origin,
                                        child->transform().localRotation(), step, child->transform().localScale(),
                                        child.get()});
            }
    };

    engine::Routine routine = segment->generate();
    bool more = true;
    while (more && build.steps < 10000) {
        more = routine.step();
        ++build.steps;
        collect(build.steps);
        if (build.steps == options.migrateAfterStep) segmentObject.setParent(&rootB, true);
    }
    build.endXOffset = segment->endXOffset;
    build.endZOffset = segment->endZOffset;
    if (options.inspect) options.inspect(build);
    rootA.destroy();
    rootB.destroy();
    return build;
}

}  // namespace course_test
