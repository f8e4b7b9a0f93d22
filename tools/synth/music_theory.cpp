/*
 * Converts between scale steps and MIDI notes, and tests steps against chords. A step splits into
 * an octave and an index into the seven intervals, with floor division so that steps below the
 * tonic work too. Chord tests compare degrees modulo 7, so they depend on neither octave nor key.
 */
#include "tools/synth/music_theory.h"

#include <cstdlib>

namespace synth {

namespace {

std::array<int, 7> intervalsOf(ScaleMode mode) {
    switch (mode) {
        case ScaleMode::Major:
            return {0, 2, 4, 5, 7, 9, 11};
        case ScaleMode::Minor:
            return {0, 2, 3, 5, 7, 8, 10};
        case ScaleMode::Dorian:
            return {0, 2, 3, 5, 7, 9, 10};
        case ScaleMode::Mixolydian:
            return {0, 2, 4, 5, 7, 9, 10};
    }
    return {0, 2, 4, 5, 7, 9, 11};
}

// Rounds down where plain division rounds towards zero: floorDiv(-1, 7) is -1. b must be positive.
int floorDiv(int a, int b) {
    return (a >= 0) ? a / b : -((-a + b - 1) / b);
}

}  // namespace

Key::Key(int tonicMidi, ScaleMode mode) : tonic_(tonicMidi), intervals_(intervalsOf(mode)) {}

int Key::midiOf(int step) const {
    const int octave = floorDiv(step, 7);
    // With tonic 60 in major, step -1 gives octave -1 and index 6: 60 - 12 + 11 = 59.
    return tonic_ + 12 * octave + intervals_[static_cast<std::size_t>(step - 7 * octave)];
}

int Key::stepNear(int midi) const {
    int step = 7 * floorDiv(midi - tonic_, 12);
    int best = step;
    for (int s = step - 7; s <= step + 14; ++s) {
        // The strict comparison keeps the lower step on a tie: 61 against tonic 60 in major stays
        // on step 0.
        if (std::abs(midiOf(s) - midi) < std::abs(midiOf(best) - midi)) best = s;
    }
    return best;
}

int degreeOf(int step) {
    return ((step % 7) + 7) % 7;
}

bool isChordTone(int step, const Chord& chord, bool withSeventh) {
    const int interval = degreeOf(step - chord.degree);
    return interval == 0 || interval == 2 || interval == 4 || (withSeventh && chord.seventh && interval == 6);
}

int nearestChordTone(int step, const Chord& chord, bool preferRoot) {
    for (int distance = 0; distance <= 7; ++distance) {
        for (const int candidate : {step + distance, step - distance}) {
            const bool fits =
                preferRoot ? degreeOf(candidate - chord.degree) == 0 : isChordTone(candidate, chord, false);
            if (fits) return candidate;
        }
    }
    return step;
}

std::vector<int> chordDegrees(const Chord& chord) {
    std::vector<int> degrees{chord.degree, chord.degree + 2, chord.degree + 4};
    if (chord.seventh) degrees.push_back(chord.degree + 6);
    // Folding can break the rising order: a seventh chord on 5 becomes 5, 0, 2, 4.
    for (int& d : degrees) d = degreeOf(d);
    return degrees;
}

}  // namespace synth
