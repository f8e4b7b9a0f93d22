/*
 * Checks the composer on its notes, before any sound is rendered. The menu track and the game
 * tracks each run through the same parameterised tests, which compose an arrangement from a style
 * and look at its parts, its melody and its repeatability. The plain tests at the end compare the
 * game tracks' styles with one another and pin down the scale arithmetic that the melody test
 * relies on.
 */
#include "tools/synth/composer.h"

#include <gtest/gtest.h>

#include <set>

#include "tools/synth/music_tracks.h"

namespace {

std::vector<synth::TrackStyle> allTracks() {
    std::vector<synth::TrackStyle> tracks = synth::gameTracks();
    tracks.insert(tracks.begin(), synth::menuTrack());
    return tracks;
}

// Keeps the last chord whose start is not after the step, so the chords must be in order of start
// and there must be at least one. A step before the first chord gets the first chord. The result
// refers into the arrangement, which must outlive it.
const synth::TimedChord& chordAt(const synth::Arrangement& arrangement, int step) {
    const synth::TimedChord* found = &arrangement.chords.front();
    for (const synth::TimedChord& chord : arrangement.chords) {
        if (chord.start <= step) found = &chord;
    }
    return *found;
}

class TrackArrangement : public testing::TestWithParam<synth::TrackStyle> {};

TEST_P(TrackArrangement, HasMelodyHarmonyBassAndDrums) {
    const synth::Arrangement arrangement = synth::compose(GetParam());
    EXPECT_GE(arrangement.lead.size(), 40u);
    EXPECT_FALSE(arrangement.harmony.empty());
    EXPECT_FALSE(arrangement.pad.empty());
    EXPECT_FALSE(arrangement.arpeggio.empty());
    EXPECT_FALSE(arrangement.bass.empty());
    std::set<synth::Drum> kinds;
    for (const synth::DrumHit& hit : arrangement.drums) kinds.insert(hit.drum);
    EXPECT_TRUE(kinds.count(synth::Drum::Kick));
    EXPECT_GE(kinds.size(), 3u);
}

TEST_P(TrackArrangement, MelodyStaysInKeyOnChordTonesAndInRange) {
    const synth::TrackStyle& style = GetParam();
    const synth::Arrangement arrangement = synth::compose(style);
    const synth::Key key(style.tonicMidi, style.mode);
    std::set<int> distinctPitches;
    for (const synth::NoteEvent& note : arrangement.lead) {
        const int step = key.stepNear(note.midi);
        // stepNear finds a step for notes outside the scale too, so only the way back through
        // midiOf shows a wrong note: in A minor 61 gives step 2, which is 60, not 61.
        ASSERT_EQ(key.midiOf(step), note.midi) << "note " << note.midi << " at step " << note.start << " is out of key";
        EXPECT_GE(note.midi, style.leadLow);
        EXPECT_LE(note.midi, style.leadHigh);
        // Short notes off the beat may pass between chord tones: a note of length 2 at step 6 need
        // only be in key, while one at step 16, or one of length 4 anywhere, must fit its chord.
        const bool strong = note.start % 8 == 0 || note.length >= 4;
        if (strong) {
            EXPECT_TRUE(synth::isChordTone(step, chordAt(arrangement, note.start).chord, true))
                << "note " << note.midi << " at step " << note.start << " clashes with its chord";
        }
        distinctPitches.insert(note.midi);
    }
    EXPECT_GE(distinctPitches.size(), 7u) << "a melody needs more than a handful of notes";
}

TEST_P(TrackArrangement, SameStyleComposesSameNotes) {
    const synth::Arrangement a = synth::compose(GetParam());
    const synth::Arrangement b = synth::compose(GetParam());
    // Fatal on a mismatch, because the loop indexes both melodies by the length of the first.
    ASSERT_EQ(a.lead.size(), b.lead.size());
    for (std::size_t i = 0; i < a.lead.size(); ++i) {
        EXPECT_EQ(a.lead[i].midi, b.lead[i].midi);
        EXPECT_EQ(a.lead[i].start, b.lead[i].start);
    }
}

std::string trackName(const testing::TestParamInfo<synth::TrackStyle>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(AllTracks, TrackArrangement, testing::ValuesIn(allTracks()), trackName);

TEST(GameTracks, AreDifferentPieces) {
    const std::vector<synth::TrackStyle> tracks = synth::gameTracks();
    ASSERT_GE(tracks.size(), 3u);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        for (std::size_t j = i + 1; j < tracks.size(); ++j) {
            // Two tracks may share a key or a tempo, but not both.
            const bool sameKey = tracks[i].tonicMidi == tracks[j].tonicMidi && tracks[i].mode == tracks[j].mode;
            EXPECT_FALSE(sameKey && tracks[i].bpm == tracks[j].bpm) << tracks[i].name << " and " << tracks[j].name;
            EXPECT_FALSE(tracks[i].lead == tracks[j].lead && tracks[i].groove == tracks[j].groove)
                << tracks[i].name << " and " << tracks[j].name << " sound alike";
        }
    }
}

TEST(Key, CountsScaleStepsAcrossOctaves) {
    const synth::Key aMinor(57, synth::ScaleMode::Minor);
    EXPECT_EQ(aMinor.midiOf(0), 57);
    EXPECT_EQ(aMinor.midiOf(2), 60);  // C
    EXPECT_EQ(aMinor.midiOf(7), 69);
    EXPECT_EQ(aMinor.midiOf(-1), 55);                          // G below
    EXPECT_EQ(aMinor.stepNear(61), 2);                         // C# is nearest to C (ties go down)
    EXPECT_EQ(synth::nearestChordTone(3, {4, false, 16}), 4);  // D over E minor moves to E
}

}  // namespace
