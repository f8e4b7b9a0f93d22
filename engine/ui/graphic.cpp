#include "engine/ui/graphic.h"

namespace engine {

namespace {

bool sameContext(const GraphicDrawContext& a, const GraphicDrawContext& b) {
    return a.localToScreen == b.localToScreen && a.rect == b.rect && a.canvasScale == b.canvasScale &&
           a.clipped == b.clipped && (!a.clipped || a.clip == b.clip);
}

}  // namespace

bool Graphic::updatePiece(const GraphicDrawContext& context) {
    // Asked every time, so that the graphic's record of its look stays current.
    const bool lookChanged = takeLookChange();
    const glm::vec4 colour = drawColor();
    if (pieceBuilt_ && !lookChanged && colour == builtColor_ && sameContext(context, builtFor_)) return false;
    piece_.clear();
    populate(piece_, context);
    builtFor_ = context;
    builtColor_ = colour;
    pieceBuilt_ = true;
    ++pieceBuilds_;
    return true;
}

}  // namespace engine
