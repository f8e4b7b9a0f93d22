#pragma once
// ObjectLoader: builds object trees from the object entries of scene and template files.
//
//   { "name": "Gem", "layer": 4 | "LayerName", "active": true,
//     "position": [x,y,z], "rotation": [x,y,z] (Euler degrees), "scale": [x,y,z],
//     "rect": { "anchorMin": [..], "anchorMax": [..], "pivot": [..], "anchoredPosition": [..], "sizeDelta": [..] },
//     "components": [ { "type": "Spin", "enabled": true, "speed": 90 } ],
//     "children": [ ...entries... ] }
//
// An entry with "template": "Prefabs/Gem" starts from a clone of that template: its "components"
// entries change the components of the same type on the clone's root (or add them), "children"
// are added, and "overrides": { "Child/Path": { ...entry keys... } } changes objects inside it.
#include <memory>

#include "engine/core/content.h"
#include "engine/core/game_object.h"
#include "engine/core/load_context.h"

namespace engine {

struct ProjectSettings;

class ObjectLoader {
public:
    ObjectLoader(LoadContext& context, const ProjectSettings* project) : context_(context), project_(project) {}

    // Builds the tree of one entry; the context's path must point at the entry.
    std::unique_ptr<GameObject> build(const Json& entry);

    // Deepest nesting of children an object tree may have (ours stay near 10).
    static constexpr int kMaxObjectDepth = 64;

private:
    void apply(GameObject& object, const Json& entry, bool isOverride);
    void applyComponents(GameObject& object, const Json& components);
    void applyRect(GameObject& object, const Json& rect);

    LoadContext& context_;
    const ProjectSettings* project_;
    int depth_ = 0;  // levels of children being built
};

}  // namespace engine
