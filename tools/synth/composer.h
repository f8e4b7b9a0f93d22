#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/synth/music_theory.h"

// Turns a track's plan (key, tempo, sections and chords) into notes for each part.
namespace synth {

// Sounds a melodic part can be played with.
enum class Instrument { ElectricPiano, Flute, Marimba, Pluck, Pad, Bass };
// Drum patterns.
enum class Groove { Soft, Backbeat, HalfTime, FourOnFloor };
// Bass line patterns.
enum class BassStyle { Halves, Eighths, Syncopated };
// Drum sounds.
enum class Drum { Kick, Snare, Rim, ClosedHat, OpenHat, Shaker, Crash };

// A stretch of the track with one chord cycle and one texture.
struct Section {
    std::vector<Chord> progression;  // repeated to fill the section
    int bars = 8;
    int theme = -1;             // melody: -1 none, 0 main theme, 1 second theme
    bool varied = false;        // state the theme with variations
    bool harmonyVoice = false;  // a second voice in thirds under the melody
    bool arpeggio = false;      // broken chords above the pad
    int drums = 2;              // 0 none, 1 light, 2 full
    bool ending = false;        // the last chord is held out as the close of the track
};

// Everything that makes one track what it is.
struct TrackStyle {
    std::string name;
    double bpm = 100.0;
    int tonicMidi = 60;
    ScaleMode mode = ScaleMode::Major;
    Instrument lead = Instrument::Pluck;
    Instrument arpeggio = Instrument::Pluck;
    Groove groove = Groove::Backbeat;
    BassStyle bass = BassStyle::Halves;
    int leadLow = 64;   // lowest melody note (MIDI)
    int leadHigh = 84;  // highest melody note (MIDI)
    std::uint64_t seed = 1;
    bool loops = false;  // the end runs straight into the start
    std::vector<Section> sections;
};

// One note of a melodic part, timed in sixteenth-note steps.
struct NoteEvent {
    int start;
    int length;
    int midi;
    float velocity;
};

// One drum stroke.
struct DrumHit {
    int step;
    Drum drum;
    float velocity;
};

// A chord and the step it starts on.
struct TimedChord {
    int start;
    Chord chord;
};

// The composed track: every part as notes.
struct Arrangement {
    int totalSteps = 0;
    std::vector<NoteEvent> lead;
    std::vector<NoteEvent> harmony;
    std::vector<NoteEvent> pad;
    std::vector<NoteEvent> arpeggio;
    std::vector<NoteEvent> bass;
    std::vector<DrumHit> drums;
    std::vector<TimedChord> chords;
};

// Compose the whole track; the same style always gives the same notes.
Arrangement compose(const TrackStyle& style);

// Seconds per sixteenth-note step at a tempo.
double secondsPerStep(double bpm);

}  // namespace synth
