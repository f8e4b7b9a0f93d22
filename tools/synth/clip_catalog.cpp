/*
 * Holds two tables, one from clip name to rendering function and one from clip name to kind and
 * level, and joins them in renderClip. That function renders the raw sound, rejects non-finite
 * samples and then finishes it by kind: offset, peak limiting for music, edge fades for clips that
 * do not loop, and level last. Both tables are built on first use and kept, and both take the game
 * tracks from the same list, while a fixed clip has to be entered in each by hand.
 */
#include "tools/synth/clip_catalog.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/synth/clip_levels.h"
#include "tools/synth/music_renderer.h"
#include "tools/synth/music_tracks.h"
#include "tools/synth/peak_limiter.h"
#include "tools/synth/rolling_loops.h"
#include "tools/synth/sound_effects.h"

namespace synth {

namespace {

// Fades that only make sure an effect starts and ends on zero, without dulling its attack.
constexpr double kEffectFadeIn = 0.0003;
constexpr double kEffectFadeOutMax = 0.03;
// A track that plays once opens softly and closes with a long fade into silence.
constexpr double kMusicFadeIn = 0.02;
constexpr double kMusicFadeOut = 2.0;

// Well below the lowest note of any clip (the explosion's 32 Hz boom).
constexpr double kDcCornerHz = 8.0;

// Peaks of a track more than this far above its RMS are turned down, so that at its RMS level a
// track peaks near -4.5 dBFS: room above it for the effects that play over the music.
constexpr double kMusicCrestDb = 13.5;

const std::map<std::string, std::function<Clip()>>& renderers() {
    static const auto table = [] {
        std::map<std::string, std::function<Clip()>> map = {
            {"click", renderClick},
            {"count_tick", renderCountTick},
            {"jump", renderJump},
            {"hit_default", renderHitDefault},
            {"hit_wood", renderHitWood},
            {"hit_metal", renderHitMetal},
            {"hit_paper", renderHitPaper},
            {"gem", renderGem},
            {"explosion", renderExplosion},
            {"mine_arm", renderMineArm},
            {"best_score_knock", renderBestScoreKnock},
            {"burning_loop", renderBurningLoop},
            {"roll_grass", renderRollGrass},
            {"roll_wood", renderRollWood},
            {"roll_metal", renderRollMetal},
            {"roll_paper", renderRollPaper},
            {"thunder", renderThunder},
            {"wind_loop", renderWindLoop},
            {"music_menu", [] { return renderTrack(menuTrack()); }},
        };
        for (const TrackStyle& track : gameTracks()) {
            // The lambda holds its own copy of the style, since it is called long after the loop
            // variable is gone. emplace keeps an existing entry, so a track named like a clip
            // above would not replace that clip's renderer.
            map.emplace(track.name, [track] { return renderTrack(track); });
        }
        return map;
    }();
    return table;
}

}  // namespace

const std::vector<ClipInfo>& clipCatalog() {
    static const auto catalog = [] {
        std::vector<ClipInfo> clips = {
            {"click", ClipKind::Effect, -6.0},
            {"count_tick", ClipKind::Effect, -6.0},
            {"jump", ClipKind::Effect, -3.0},
            {"hit_default", ClipKind::Effect, -3.0},
            {"hit_wood", ClipKind::Effect, -3.0},
            {"hit_metal", ClipKind::Effect, -3.0},
            {"hit_paper", ClipKind::Effect, -3.0},
            {"gem", ClipKind::Effect, -3.0},
            {"explosion", ClipKind::Effect, -1.5},
            {"mine_arm", ClipKind::Effect, -4.0},
            {"best_score_knock", ClipKind::Effect, -2.0},
            {"burning_loop", ClipKind::LoopingEffect, -6.0},
            {"roll_grass", ClipKind::LoopingEffect, -6.0},
            {"roll_wood", ClipKind::LoopingEffect, -6.0},
            {"roll_metal", ClipKind::LoopingEffect, -6.0},
            {"roll_paper", ClipKind::LoopingEffect, -6.0},
            {"thunder", ClipKind::Effect, -1.5},
            {"wind_loop", ClipKind::LoopingEffect, -8.0},
            {"music_menu", ClipKind::LoopingMusic, kMusicRmsDbfs},
        };
        // Tracks take their names from their styles, so a new game track appears here and in the
        // renderer table without a change to this file.
        for (const TrackStyle& track : gameTracks()) clips.push_back({track.name, ClipKind::Music, kMusicRmsDbfs});
        return clips;
    }();
    return catalog;
}

bool isLooping(ClipKind kind) {
    return kind == ClipKind::LoopingEffect || kind == ClipKind::LoopingMusic;
}

int channelsOf(ClipKind kind) {
    return kind == ClipKind::Music || kind == ClipKind::LoopingMusic ? 2 : 1;
}

// Goes by the channel count: the stereo kinds are the music kinds, so a new stereo kind would be
// written as Ogg as well.
const char* fileExtensionOf(ClipKind kind) { return channelsOf(kind) == 2 ? ".ogg" : ".wav"; }

Clip renderClip(const std::string& name) {
    const auto& catalog = clipCatalog();
    const auto info = std::find_if(catalog.begin(), catalog.end(), [&](const ClipInfo& c) { return c.name == name; });
    const auto renderer = renderers().find(name);
    // A name missing from either table ends here, so a clip listed in the catalog without a
    // renderer gives the same error as an unknown name.
    if (info == catalog.end() || renderer == renderers().end()) throw std::invalid_argument("no clip named " + name);
    Clip clip = renderer->second();
    clip.name = name;
    // Checked before finishing, because the levels measured below would be useless with a NaN
    // among the samples, and the conversion to 16 bits would later hide it as silence.
    if (!measure(clip).finite) throw std::runtime_error("clip " + name + " rendered non-finite samples");
    // Taking away a constant moves both sides of a loop's seam equally. A filter has to settle at
    // the start of the clip and could leave a step where the end meets it.
    if (isLooping(info->kind)) {
        removeDcOffset(clip);
    } else {
        blockDc(clip, kDcCornerHz);
    }
    if (channelsOf(info->kind) == 2) {
        const Levels levels = measure(clip);
        // The threshold is relative to the track's own RMS, so it works at whatever level the
        // track was rendered: 13.5 dB is a factor of about 4.73, and an RMS of 0.1 gives a
        // threshold of 0.473.
        limitPeaks(clip, levels.rms * std::pow(10.0, kMusicCrestDb / 20.0), isLooping(info->kind));
    }
    if (info->kind == ClipKind::Effect) {
        // The fade-out takes a tenth of the clip, at most 0.03 s: a clip of 0.1 s fades over 0.01
        // s, one of 0.3 s or longer over 0.03 s. The looping kinds match neither branch, as a fade
        // would be heard at each repeat.
        fadeEdges(clip, kEffectFadeIn, std::min(kEffectFadeOutMax, 0.1 * clip.seconds()));
    } else if (info->kind == ClipKind::Music) {
        fadeEdges(clip, kMusicFadeIn, kMusicFadeOut);
    }
    // The level is set last because limiting and fading both change it. One gain for the whole
    // clip leaves silent edges silent and a seam as smooth as it was.
    if (channelsOf(info->kind) == 2) {
        normaliseRms(clip, info->levelDbfs);
    } else {
        normalisePeak(clip, info->levelDbfs);
    }
    return clip;
}

}  // namespace synth
