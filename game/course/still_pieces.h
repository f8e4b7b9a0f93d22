#pragma once
// Still pieces: the parts of a finished segment that never move or change their look (tiles,
// boards, roads: renderers and colliders only, no body, no behaviour of their own). Their
// renderers on the segment's layer are merged into a StaticBatch on the segment's object, so the
// course is drawn in a few large meshes instead of many small ones; the batch goes with the
// segment's object or with the first of its pieces. Anything that moves or animates stays as it is.
#include <vector>

#include "engine/core/game_object.h"

namespace game {

class GamePlatform;

// True when nothing in the piece's tree can move it or change how it looks.
bool isStillPiece(const engine::GameObject& piece);

// Merges the renderers of the still ones among `pieces` into a batch on `segment`'s object
// (not on the null device of headless runs, which draws nothing).
void mergeStillPieces(GamePlatform& segment, const std::vector<engine::GameObject*>& pieces);

}  // namespace game
