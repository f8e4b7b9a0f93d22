/*
 * Describes the menu piece and the four game pieces as plain data: tempo, key, instruments,
 * groove, seed and an ordered list of sections. The local helpers fill in the section settings
 * that recur, and each track then chooses its chords and the order of its sections. Chord degrees
 * count from 0 within the track's own mode, so the same number can give a major chord in one track
 * and a minor one in another. No notes are made here; renderTrack takes a finished style and has
 * it composed and played.
 */
#include "tools/synth/music_tracks.h"

namespace synth {

namespace {

Chord chord(int degree, bool seventh = false, int steps = 16) {
    return {degree, seventh, steps};
}

// Sets no theme, so that field keeps the default of Section. Four one-bar chords fill the default
// four bars exactly.
Section intro(std::vector<Chord> progression, int bars = 4) {
    Section s;
    // The parameter is a copy, so moving from it leaves the caller's list intact; the tracks pass
    // one list to several sections.
    s.progression = std::move(progression);
    s.bars = bars;
    s.arpeggio = true;
    s.drums = 1;
    return s;
}

// A return of earlier material uses the same theme number with varied set, while contrasting
// sections take another number. Drums go up to 2 here, against 1 in the intro and outro.
Section verse(std::vector<Chord> progression, int theme, bool varied, bool harmony, bool arpeggio, int bars = 8) {
    Section s;
    s.progression = std::move(progression);
    s.bars = bars;
    s.theme = theme;
    s.varied = varied;
    s.harmonyVoice = harmony;
    s.arpeggio = arpeggio;
    s.drums = 2;
    return s;
}

// The chords should add up to the bars: the game tracks pass two of 16 steps and a last one of 32,
// which makes 64 steps, or four bars.
Section outro(std::vector<Chord> progression, int bars = 4) {
    Section s;
    s.progression = std::move(progression);
    s.bars = bars;
    s.drums = 1;
    s.ending = true;
    return s;
}

}  // namespace

TrackStyle menuTrack() {
    // Unhurried and warm: F major with seventh chords, electric piano over a soft pad and brushed percussion.
    TrackStyle style;
    style.name = "music_menu";
    style.bpm = 84.0;
    style.tonicMidi = 65;
    style.mode = ScaleMode::Major;
    style.lead = Instrument::ElectricPiano;
    style.arpeggio = Instrument::Marimba;
    style.groove = Groove::Soft;
    style.bass = BassStyle::Halves;
    style.leadLow = 64;
    style.leadHigh = 81;
    // renderTrack derives the seed of each rendered note and drum hit from this number, so a new
    // value changes them throughout the track.
    style.seed = 0x4D454E55;
    // Makes renderTrack leave out the extra tail and wrap ringing notes round to the start, so the
    // last section must lead back into the first.
    style.loops = true;
    const std::vector<Chord> home = {chord(0, true), chord(5, true), chord(3, true), chord(4),
                                     chord(0, true), chord(2, true), chord(1, true), chord(4)};
    // The second half climbs through IV and ends on V7, which leads back into the first chord of the loop.
    const std::vector<Chord> away = {chord(3, true), chord(4), chord(2, true), chord(5, true),
                                     chord(1, true), chord(4), chord(3, true), chord(4, true)};
    // Lighter drums than verse sets, so the loop opens quietly and the second pass over the same
    // chords can build with harmony and arpeggio.
    Section first = verse(home, 0, false, false, false);
    first.drums = 1;
    style.sections = {first, verse(home, 0, true, true, true), verse(away, 1, false, false, true)};
    return style;
}

// Each track is built in its own block, so no setting carries over from one to the next and names
// such as bridge can be reused.
std::vector<TrackStyle> gameTracks() {
    std::vector<TrackStyle> tracks;
    {
        // Bright and bouncy: D major, plucked lead, the I-V-vi-IV round with a ii-IV bridge.
        TrackStyle style;
        style.name = "music_game_1";
        style.bpm = 112.0;
        style.tonicMidi = 62;
        style.mode = ScaleMode::Major;
        style.lead = Instrument::Pluck;
        style.arpeggio = Instrument::Marimba;
        style.groove = Groove::Backbeat;
        style.bass = BassStyle::Eighths;
        style.leadLow = 66;
        style.leadHigh = 86;
        style.seed = 0x47414D31;
        const std::vector<Chord> round = {chord(0), chord(4), chord(5), chord(3)};
        const std::vector<Chord> bridge = {chord(1, true), chord(3), chord(0),       chord(4),
                                           chord(5),       chord(3), chord(1, true), chord(4)};
        // Comes between the bridge and the last verse, so the drums drop from 2 to 1 just before
        // the fullest section.
        Section breakdown = intro(round);
        breakdown.drums = 1;
        // The bars add up to 4 + 8 + 8 + 4 + 8 + 4 = 36, about 77 seconds at 112 bpm.
        style.sections = {
            intro(round), verse(round, 0, false, false, false), verse(bridge, 1, false, false, true),
            breakdown,    verse(round, 0, true, true, true),    outro({chord(3), chord(4), chord(0, false, 32)})};
        tracks.push_back(style);
    }
    {
        // Rolling and a little wistful: A minor, marimba lead, half-time groove.
        TrackStyle style;
        style.name = "music_game_2";
        style.bpm = 96.0;
        style.tonicMidi = 57;
        style.mode = ScaleMode::Minor;
        style.lead = Instrument::Marimba;
        style.arpeggio = Instrument::Pluck;
        style.groove = Groove::HalfTime;
        style.bass = BassStyle::Syncopated;
        style.leadLow = 64;
        style.leadHigh = 84;
        style.seed = 0x47414D32;
        const std::vector<Chord> cycle = {chord(0), chord(5), chord(2), chord(6)};
        // The minor table has a lowered seventh, so the chord on 4 is E minor: 7, 10 and 14
        // semitones above A.
        const std::vector<Chord> bridge = {chord(3),       chord(0),       chord(5), chord(6),
                                           chord(3, true), chord(4, true), chord(5), chord(6)};
        style.sections = {intro(cycle), verse(cycle, 0, false, false, false), verse(bridge, 1, false, false, true),
                          verse(cycle, 0, true, true, true), outro({chord(5), chord(6), chord(0, false, 32)})};
        tracks.push_back(style);
    }
    {
        // Driving and open: G mixolydian, flute lead over a four-on-the-floor beat.
        TrackStyle style;
        style.name = "music_game_3";
        style.bpm = 124.0;
        style.tonicMidi = 67;
        style.mode = ScaleMode::Mixolydian;
        style.lead = Instrument::Flute;
        style.arpeggio = Instrument::Pluck;
        style.groove = Groove::FourOnFloor;
        style.bass = BassStyle::Eighths;
        style.leadLow = 67;
        style.leadHigh = 86;
        style.seed = 0x47414D33;
        // Degree 6 is F major here, since mixolydian puts it 10 semitones above G; in plain major
        // it would be a diminished chord on F sharp.
        const std::vector<Chord> cycle = {chord(0), chord(6), chord(3), chord(0)};
        const std::vector<Chord> bridge = {chord(3), chord(0), chord(4), chord(6),
                                           chord(3), chord(5), chord(1), chord(6)};
        // Theme 0 comes three times, first bare, then varied with arpeggio, and after the bridge
        // with the harmony voice as well.
        style.sections = {intro(cycle),
                          verse(cycle, 0, false, false, false),
                          verse(cycle, 0, true, false, true),
                          verse(bridge, 1, false, false, true),
                          verse(cycle, 0, true, true, true),
                          outro({chord(3), chord(6), chord(0, false, 32)})};
        tracks.push_back(style);
    }
    {
        // Laid back: D dorian, electric piano, seventh chords and a relaxed backbeat.
        TrackStyle style;
        style.name = "music_game_4";
        style.bpm = 90.0;
        style.tonicMidi = 62;
        style.mode = ScaleMode::Dorian;
        style.lead = Instrument::ElectricPiano;
        style.arpeggio = Instrument::Marimba;
        style.groove = Groove::Backbeat;
        style.bass = BassStyle::Syncopated;
        style.leadLow = 64;
        style.leadHigh = 84;
        style.seed = 0x47414D34;
        // The dorian sixth makes the chord on 3 major: 5, 9 and 12 semitones above D are G, B and
        // D.
        const std::vector<Chord> cycle = {chord(0, true), chord(3), chord(6), chord(0, true)};
        const std::vector<Chord> bridge = {chord(2, true), chord(6), chord(3), chord(4, true),
                                           chord(2, true), chord(6), chord(3), chord(3)};
        // The closing tonic keeps its seventh, unlike the plain final chords of the other game
        // tracks.
        style.sections = {intro(cycle), verse(cycle, 0, false, false, false), verse(bridge, 1, false, false, true),
                          verse(cycle, 0, true, true, true), outro({chord(2, true), chord(3), chord(0, true, 32)})};
        tracks.push_back(style);
    }
    return tracks;
}

}  // namespace synth
