#pragma once
// How a screen canvas scales its reference layout to the real screen.
#include <glm/glm.hpp>

namespace engine {

// The layout size every screen is designed for.
inline constexpr glm::vec2 kReferenceResolution{1280.0f, 720.0f};

// The smallest side, in reference units, of anything the finger must hit.
inline constexpr float kMinTouchTarget = 48.0f;
// The smallest side, in dp, of anything the finger must hit, however dense the screen: a
// fingertip is the same size on every phone, while reference units shrink on dense ones.
inline constexpr float kMinTouchTargetDp = 48.0f;

// Screen pixels per interface unit. `matchHeight` blends between following the width (0) and
// following the height (1), in log space so that the blend is symmetric for wide and tall screens.
// A zero or negative screen size gives 1 (nothing to lay out, but no division by zero later).
float canvasScaleFactor(glm::vec2 screenSize, glm::vec2 referenceSize = kReferenceResolution,
                        float matchHeight = 0.5f);
// Screen pixels per interface unit so that the whole reference size fits the screen: the smaller
// of the width and height factors (1 for a zero or negative size, as above).
float canvasExpandFactor(glm::vec2 screenSize, glm::vec2 referenceSize = kReferenceResolution);

}  // namespace engine
