/*
 * Gathers vertices and indices into shared lists and cuts the index list into runs, each drawn
 * with one texture and one clip. A change of state opens a run and each added triangle lengthens
 * the last one, so the runs stay in drawing order.
 */
#include "engine/ui/ui_mesh.h"

namespace engine {

void UiMesh::clear() {
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    current_ = {};
    ++version_;
}

void UiMesh::setState(const std::shared_ptr<Texture>& texture, bool clipped, const UiRect& clip) {
    // After a clear the state equals the defaults, so the empty check is what still opens a first
    // draw.
    const bool same = current_.texture == texture && current_.clipped == clipped && (!clipped || current_.clip == clip);
    if (same && !draws_.empty()) return;
    current_.texture = texture;
    current_.clipped = clipped;
    current_.clip = clip;
    current_.firstIndex = static_cast<std::uint32_t>(indices_.size());
    current_.indexCount = 0;
    draws_.push_back(current_);
}

std::uint32_t UiMesh::addVertex(const UiVertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<std::uint32_t>(vertices_.size() - 1);
}

void UiMesh::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    if (draws_.empty()) setState(nullptr, false, {});
    indices_.insert(indices_.end(), {a, b, c});
    draws_.back().indexCount += 3;
}

void UiMesh::append(const UiMesh& piece) {
    const auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), piece.vertices_.begin(), piece.vertices_.end());
    for (const UiDraw& draw : piece.draws_) {
        if (draw.indexCount == 0) continue;
        setState(draw.texture, draw.clipped, draw.clip);
        const auto first = piece.indices_.begin() + draw.firstIndex;
        // Indices in a piece count from its own first vertex: with 8 vertices already here, its
        // index 2 becomes 10.
        for (auto it = first; it != first + draw.indexCount; ++it) indices_.push_back(base + *it);
        draws_.back().indexCount += draw.indexCount;
    }
}

}  // namespace engine
