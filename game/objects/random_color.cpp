#include "game/objects/random_color.h"

#include "engine/core/game_object.h"
#include "game/core/n_random.h"

namespace game {

void RandomColor::onStart() {
    if (!renderer_) renderer_ = gameObject().getComponent<engine::Renderer>();
    // An empty list has nothing to choose from: the renderer keeps its material's colour.
    if (colors.empty() || !renderer_) return;
    const int index = nRandom::get(0, static_cast<int>(colors.size()));
    mpb = engine::PropertyBlock();
    mpb.setColor("_Color", colors[static_cast<std::size_t>(index)]);
    renderer_->setPropertyBlock(mpb);
}

}  // namespace game
