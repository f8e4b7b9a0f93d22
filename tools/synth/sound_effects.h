#pragma once

#include "tools/synth/clip.h"

// The game's sound effects, each rendered from a fixed seed as a mono clip before finishing
// (offset removal, edge fades and level are applied by the catalog).
namespace synth {

// Interface button click: a crisp two-stage tick.
Clip renderClick();
// Tick of the counting numbers: a short pitched blip, replayed at rising pitch.
Clip renderCountTick();
// The ball's jump: a springy rising boing over an airy whoosh.
Clip renderJump();
// The ball hitting a plain surface: a soft rubbery thud.
Clip renderHitDefault();
// The ball hitting wood: a hollow wooden knock.
Clip renderHitWood();
// The ball hitting metal: a ringing metallic clang.
Clip renderHitMetal();
// The ball hitting paper: a short crinkly rustle.
Clip renderHitPaper();
// Gem pick-up: a rising sparkling chime.
Clip renderGem();
// A mine exploding: a noisy blast with a low rumble.
Clip renderExplosion();
// A mine arming as the ball rolls onto it: a latch click and two rising beeps.
Clip renderMineArm();
// The best-score sign knocked away: a heavy wooden thwack with two bounces.
Clip renderBestScoreKnock();
// The burning skin: crackling fire that loops without a seam.
Clip renderBurningLoop();
// A lightning flash: a sharp crack that breaks into a long rolling rumble.
Clip renderThunder();
// Desert wind: gusting air with a soft whistle, looping without a seam.
Clip renderWindLoop();

}  // namespace synth
