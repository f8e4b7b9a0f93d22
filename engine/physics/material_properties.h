#pragma once
// Surface values of a physics material and the rules that mix two of them at a contact.

namespace engine {

// How two surfaces' values are mixed; when the two sides ask for different rules the later one
// in this list wins (average < minimum < multiply < maximum).
enum class MaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

// Friction and bounce of a surface; the defaults are those of a collider with no material.
struct MaterialProperties {
    float dynamicFriction = 0.6f;  // friction while sliding
    float staticFriction = 0.6f;   // friction at rest (Bullet has one coefficient; see combinedFriction)
    float bounciness = 0.0f;       // 0 = no bounce, 1 = keeps all its speed
    MaterialCombine frictionCombine = MaterialCombine::Average;
    MaterialCombine bounceCombine = MaterialCombine::Average;
};

// Mixes two values under the stronger of the two combine rules.
float combineMaterialValue(float a, MaterialCombine ruleA, float b, MaterialCombine ruleB);

// The friction coefficient used for a contact between two surfaces.
float combinedFriction(const MaterialProperties& a, const MaterialProperties& b);

// The restitution used for a contact between two surfaces.
float combinedBounciness(const MaterialProperties& a, const MaterialProperties& b);

// Parses "average" | "minimum" | "multiply" | "maximum"; false for anything else.
bool parseMaterialCombine(const char* text, MaterialCombine& out);

}  // namespace engine
