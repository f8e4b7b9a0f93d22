#include "game/course/still_pieces.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_context.h"
#include "engine/render/static_batch.h"
#include "game/course/game_platform.h"
#include "game/course/grid_tile_tint.h"

namespace game {
namespace {

// Components that leave a piece still: drawing, colliding, and a tint set once at creation.
bool keepsStill(const engine::Component& component) {
    return dynamic_cast<const engine::MeshRenderer*>(&component) || dynamic_cast<const engine::Collider*>(&component) ||
           dynamic_cast<const GridTileTint*>(&component) || dynamic_cast<const engine::Transform*>(&component);
}

void collectRenderers(engine::GameObject& object, std::vector<engine::MeshRenderer*>& renderers) {
    for (const auto& component : object.components())
        if (auto* renderer = dynamic_cast<engine::MeshRenderer*>(component.get())) renderers.push_back(renderer);
    for (const auto& child : object.children()) collectRenderers(*child, renderers);
}

}  // namespace

bool isStillPiece(const engine::GameObject& piece) {
    for (const auto& component : piece.components())
        if (!keepsStill(*component)) return false;
    for (const auto& child : piece.children())
        if (!isStillPiece(*child)) return false;
    return true;
}

void mergeStillPieces(GamePlatform& segment, const std::vector<engine::GameObject*>& pieces) {
    // Without a GPU nothing is drawn: merging would only cost time and memory.
    const engine::RenderContext* render = segment.engine() ? segment.engine()->service<engine::RenderContext>() : nullptr;
    if (!render || render->isNull()) return;
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::GameObject* piece : pieces)
        if (piece && !piece->isBeingDestroyed() && isStillPiece(*piece)) collectRenderers(*piece, renderers);
    if (renderers.empty()) return;
    // On the segment's own object: no object is added to the course, so nothing that counts or
    // numbers objects sees a difference.
    auto& batch = segment.gameObject().addComponent<engine::StaticBatch>();
    batch.merge(renderers);
    if (batch.pieceCount() == 0) batch.destroy();
}

}  // namespace game
