#pragma once

#include <array>
#include <vector>

// Keys, scales and chords, counted in scale steps so that melodies stay in key.
namespace synth {

// The modes the tracks are written in.
enum class ScaleMode { Major, Minor, Dorian, Mixolydian };

// A key: its tonic and mode. Scale step 0 is the tonic, 7 the tonic an octave higher.
class Key {
public:
    // tonicMidi is the MIDI note of scale step 0.
    Key(int tonicMidi, ScaleMode mode);
    // MIDI note of a scale step (negative steps lie below the tonic).
    int midiOf(int step) const;
    // The scale step whose note is closest to a MIDI note (ties go down).
    int stepNear(int midi) const;
    // MIDI note of step 0.
    int tonic() const { return tonic_; }

private:
    int tonic_;
    std::array<int, 7> intervals_;
};

// A chord built in thirds on a scale degree, held for a number of sixteenth-note steps.
struct Chord {
    int degree = 0;        // 0 = the tonic chord, 4 = the dominant, ...
    bool seventh = false;  // add the seventh above the root
    int steps = 16;        // duration; 16 = one 4/4 bar
};

// Degree in 0..6 of a scale step.
int degreeOf(int step);
// True if the scale step is the root, third or fifth of the chord (or its seventh, when asked).
bool isChordTone(int step, const Chord& chord, bool withSeventh);
// The chord tone nearest to a scale step (ties go up); `preferRoot` makes only roots count.
int nearestChordTone(int step, const Chord& chord, bool preferRoot = false);
// Scale degrees of the chord's notes, root first.
std::vector<int> chordDegrees(const Chord& chord);

}  // namespace synth
