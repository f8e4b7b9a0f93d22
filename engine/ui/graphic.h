#pragma once
// Graphic: an element that draws on its canvas (images, texts) and can be hit by pointers.
#include <glm/glm.hpp>

#include "engine/core/behaviour.h"
#include "engine/ui/rect_layout.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class RectTransform;

// Where and how a graphic draws this frame.
struct GraphicDrawContext {
    glm::mat4 localToScreen{1.0f};
    UiRect rect;                // the element's rect in its local space
    float canvasScale = 1.0f;   // screen pixels per canvas unit
    bool clipped = false;
    UiRect clip;                // screen pixels
};

class Graphic : public Behaviour {
public:
    glm::vec4 color{1.0f};
    // Takes pointer hits; a graphic with this off lets presses through to what lies below.
    bool raycastTarget = true;

    // The colour multiplied in by the control this graphic shows (pressed or disabled tint).
    // Runtime look only, never authored, so game code may change `color` freely.
    void setTint(const glm::vec4& tint) { tint_ = tint; }
    const glm::vec4& tint() const { return tint_; }
    glm::vec4 drawColor() const { return color * tint_; }

    // Brings this graphic's own triangles up to date for `context`: they are built anew only
    // when something it shows has changed (placement, rect, clip, colour, or what the kind of
    // graphic draws). True when they were built anew.
    bool updatePiece(const GraphicDrawContext& context);
    // The triangles as last built, for the canvas mesh.
    const UiMesh& piece() const { return piece_; }
    // How many times the triangles were built (statistics and tests).
    std::uint64_t pieceBuilds() const { return pieceBuilds_; }

    // Adds this graphic's triangles.
    virtual void populate(UiMesh& mesh, const GraphicDrawContext& context) = 0;

protected:
    // Compares what this kind of graphic shows (its text, sprite, shape...) with what it showed
    // when last asked, and remembers it: true when that has changed. Asked before every draw.
    virtual bool takeLookChange() = 0;

private:
    glm::vec4 tint_{1.0f};
    UiMesh piece_;
    GraphicDrawContext builtFor_;
    glm::vec4 builtColor_{0.0f};
    bool pieceBuilt_ = false;
    std::uint64_t pieceBuilds_ = 0;
};

}  // namespace engine
