#include "engine/physics/material_properties.h"

#include <algorithm>
#include <cstring>

namespace engine {

float combineMaterialValue(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB) {
    switch (std::max(ruleA, ruleB)) {
        case MaterialCombine::Minimum: return std::min(a, b);
        case MaterialCombine::Multiply: return a * b;
        case MaterialCombine::Maximum: return std::max(a, b);
        case MaterialCombine::Average: break;
    }
    return (a + b) * 0.5f;
}

float combinedFriction(const MaterialProperties& a, const MaterialProperties& b) {
    // Bullet keeps one friction coefficient per contact; the sliding value decides how a rolling
    // or skidding ball behaves, which is what the course surfaces are tuned for.
    return combineMaterialValue(a.dynamicFriction, a.frictionCombine, b.dynamicFriction, b.frictionCombine);
}

float combinedBounciness(const MaterialProperties& a, const MaterialProperties& b) {
    return combineMaterialValue(a.bounciness, a.bounceCombine, b.bounciness, b.bounceCombine);
}

bool parseMaterialCombine(const char* text, MaterialCombine& out) {
    static constexpr struct { const char* name; MaterialCombine rule; } kRules[] = {
        {"average", MaterialCombine::Average}, {"minimum", MaterialCombine::Minimum},
        {"multiply", MaterialCombine::Multiply}, {"maximum", MaterialCombine::Maximum}};
    for (const auto& entry : kRules) {
        if (std::strcmp(entry.name, text) == 0) {
            out = entry.rule;
            return true;
        }
    }
    return false;
}

}  // namespace engine
