/*
 * Composes a track from its style: the chord timeline is laid out first, and melody, harmony, pad,
 * bass and arpeggio then look up their chords in it. Melody, drums and arpeggio are written
 * section by section; pad and bass follow in one pass over all chords, so that they can join
 * across section borders. Times are sixteenth steps counted from the start of the track. Themes
 * and their variations draw from generators seeded for them alone, while the shared generator only
 * varies velocities.
 */
#include "tools/synth/composer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "tools/synth/dsp.h"

namespace synth {

namespace {

constexpr int kStepsPerBar = 16;
constexpr int kPadLow = 52;
constexpr int kPadHigh = 71;
constexpr int kPadCentre = 61;
constexpr int kBassLow = 36;

// A note position inside one bar, in steps.
struct Slot {
    // In the tables below, slots are in ascending order, do not overlap and end within the 16
    // steps of the bar. playBar relies on the order when it treats the last slot as the close of
    // the bar.
    int start;
    int length;
};
using Rhythm = std::vector<Slot>;

// Rhythms of the first and third bar of a phrase: they set the phrase going.
const std::vector<Rhythm> kOpeningRhythms = {
    {{0, 4}, {4, 2}, {6, 2}, {8, 6}, {14, 2}},
    {{0, 6}, {6, 2}, {8, 4}, {12, 4}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 2}, {10, 2}, {12, 4}},
    {{2, 2}, {4, 4}, {8, 4}, {12, 2}, {14, 2}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 8}},
    {{0, 4}, {4, 4}, {8, 4}, {12, 4}},
};
// Rhythms of the second bar: they answer and come to rest on a longer note.
const std::vector<Rhythm> kAnswerRhythms = {
    {{0, 4}, {4, 4}, {8, 8}},
    {{0, 2}, {2, 2}, {4, 4}, {8, 6}},
    {{0, 6}, {6, 2}, {8, 8}},
    {{0, 3}, {3, 3}, {6, 2}, {8, 4}, {12, 4}},
};
// Rhythms of the fourth bar: the phrase ends, with room to breathe before the next.
const std::vector<Rhythm> kCadenceRhythms = {
    {{0, 4}, {4, 4}, {8, 8}},
    {{0, 2}, {2, 2}, {4, 10}},
    {{0, 8}, {8, 6}},
    {{0, 6}, {6, 2}, {8, 7}},
};

// The shape of a four-bar phrase, kept so that every statement of the theme is recognisable.
struct Theme {
    Rhythm opening;
    Rhythm answer;
    Rhythm cadence;
    // Entry j is the move into note j, so the first entry leads in from whatever was played before
    // the bar. Each list has as many moves as its rhythm has slots.
    std::vector<int> openingMoves;  // scale steps from note to note
    std::vector<int> answerMoves;
    std::vector<int> cadenceMoves;
    int startTone = 0;  // 0 root, 1 third, 2 fifth of the first chord
};

// How the last note of a bar is treated in playBar: None leaves it as it falls, Open moves it when
// it lands on the chord's root, and Closed snaps it with the stricter form of nearestChordTone.
enum class Ending { None, Open, Closed };

// Melodic moves for a bar; `rising` shapes the arch of the phrase. Leaps are followed by a step back.
std::vector<int> makeMoves(std::size_t count, bool rising, Random& random) {
    std::vector<int> moves;
    int previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        int move = 0;
        // After a move of 3 the next is -1, and after -3 it is 1. No random number is drawn for
        // this step back.
        if (std::abs(previous) >= 3) {
            move = previous > 0 ? -1 : 1;
        } else {
            // The thresholds make moves of one step the most common (0.62), then two steps (0.22),
            // a repeated note (0.09) and a leap of three (0.07).
            const double roll = random.uniform();
            const int size = roll < 0.62 ? 1 : roll < 0.84 ? 2 : roll < 0.93 ? 0 : 3;
            const bool up = random.chance(rising ? 0.64 : 0.36);
            move = up ? size : -size;
        }
        moves.push_back(move);
        previous = move;
    }
    return moves;
}

Theme makeTheme(Random& random) {
    Theme theme;
    // Used as an index, the drawn number must stay below the table size, so this counts on
    // Random::integer leaving out its upper bound. The order of the draws matters too: swapping
    // any of them changes the tune a given seed produces.
    theme.opening =
        kOpeningRhythms[static_cast<std::size_t>(random.integer(0, static_cast<int>(kOpeningRhythms.size())))];
    theme.answer = kAnswerRhythms[static_cast<std::size_t>(random.integer(0, static_cast<int>(kAnswerRhythms.size())))];
    theme.cadence =
        kCadenceRhythms[static_cast<std::size_t>(random.integer(0, static_cast<int>(kCadenceRhythms.size())))];
    theme.openingMoves = makeMoves(theme.opening.size(), true, random);
    theme.answerMoves = makeMoves(theme.answer.size(), false, random);
    theme.cadenceMoves = makeMoves(theme.cadence.size(), false, random);
    theme.startTone = random.integer(0, 3);
    return theme;
}

// A variation keeps the rhythm mostly and the contour roughly: a few moves bend by a step.
Theme varyTheme(const Theme& theme, Random& random) {
    Theme varied = theme;
    for (auto* moves : {&varied.openingMoves, &varied.answerMoves, &varied.cadenceMoves}) {
        // The first and last moves keep their value, so a bar is still entered and left as in the
        // theme. Of four moves only the second and third can bend. Writing i + 1 < size, not i <
        // size - 1, avoids unsigned wrap-around on an empty list.
        for (std::size_t i = 1; i + 1 < moves->size(); ++i) {
            if (random.chance(0.3)) (*moves)[i] += random.chance(0.5) ? 1 : -1;
        }
    }
    if (random.chance(0.5)) {
        varied.answer =
            kAnswerRhythms[static_cast<std::size_t>(random.integer(0, static_cast<int>(kAnswerRhythms.size())))];
        // The new rhythm may have a different number of notes, so its moves are drawn afresh to
        // match.
        varied.answerMoves = makeMoves(varied.answer.size(), false, random);
    }
    if (random.chance(0.4)) varied.startTone = (theme.startTone + 1) % 3;
    return varied;
}

// Holds the state of one composition while the parts are written. It keeps a reference to the
// style, which must outlive it, and run is meant to be called once, since the parts are appended
// to the same arrangement.
class Composer {
public:
    explicit Composer(const TrackStyle& style)
        : style_(style), key_(style.tonicMidi, style.mode), random_(style.seed) {}

    Arrangement run() {
        // This has to come first, because chordAt searches the finished timeline. The order of the
        // later calls decides which velocity variations each part draws from random_.
        layOutChords();
        int sectionStart = 0;
        for (std::size_t s = 0; s < style_.sections.size(); ++s) {
            const Section& section = style_.sections[s];
            composeMelody(section, s, sectionStart);
            composeDrums(section, s, sectionStart);
            composeArpeggio(section, sectionStart);
            sectionStart += section.bars * kStepsPerBar;
        }
        composePadAndBass();
        arrangement_.totalSteps = sectionStart;
        return arrangement_;
    }

private:
    void layOutChords() {
        int step = 0;
        for (const Section& section : style_.sections) {
            const int end = step + section.bars * kStepsPerBar;
            std::size_t i = 0;
            while (step < end && !section.progression.empty()) {
                Chord chord = section.progression[i % section.progression.size()];
                // The last chord is cut at the section's end. With 128 steps and chords of 48, the
                // third gets only 32. Chords need a positive length, or the loop would not
                // advance.
                chord.steps = std::min(chord.steps, end - step);
                arrangement_.chords.push_back({step, chord});
                step += chord.steps;
                ++i;
            }
            step = end;
        }
    }

    const TimedChord& chordAt(int step) const {
        const auto& chords = arrangement_.chords;
        // Finds the first chord that starts after the step and goes back one. With chords at 0, 16
        // and 32, step 20 finds 32 and returns the chord at 16. This needs a list that is sorted
        // by start and not empty; layOutChords appends in ascending order.
        auto it = std::upper_bound(chords.begin(), chords.end(), step,
                                   [](int s, const TimedChord& c) { return s < c.start; });
        return it == chords.begin() ? chords.front() : *(it - 1);
    }

    // The chord that closes a section.
    const TimedChord& lastChordIn(int sectionStart, const Section& section) const {
        // The section's end is exclusive, so its last step is one less.
        return chordAt(sectionStart + section.bars * kStepsPerBar - 1);
    }

    const Theme& theme(int index) {
        auto found = themes_.find(index);
        if (found == themes_.end()) {
            // The seed depends only on the style and the theme's index, so a theme comes out the
            // same whichever section asks for it first. The map then keeps it for later sections.
            Random themeRandom(style_.seed * 7919u + static_cast<std::uint64_t>(index) * 104729u + 17u);
            found = themes_.emplace(index, makeTheme(themeRandom)).first;
        }
        return found->second;
    }

    int middleMidi() const { return (style_.leadLow + style_.leadHigh) / 2; }

    int clampToRange(int step, int move, int from) const {
        // Takes the wanted step, the move that led there and the step it came from. From 10 with a
        // move of 2, a step 12 that is out of range becomes 8. If that fails as well, the note
        // shifts by octaves of seven scale steps, which counts on a lead range at least an octave
        // wide.
        auto inRange = [&](int s) { return key_.midiOf(s) >= style_.leadLow && key_.midiOf(s) <= style_.leadHigh; };
        if (inRange(step)) return step;
        // Turn the move round rather than jump an octave: the line keeps its smoothness.
        const int turned = from - move;
        if (inRange(turned)) return turned;
        while (key_.midiOf(step) > style_.leadHigh) step -= 7;
        while (key_.midiOf(step) < style_.leadLow) step += 7;
        return step;
    }

    // Play one bar of a theme; returns the scale step of its last note.
    int playBar(const Rhythm& rhythm, const std::vector<int>& moves, int barStart, int current, bool anchor,
                Ending ending) {
        // Each note starts as the previous one plus its move, is kept in range, snapped to the
        // chord where the beat or length calls for it, adjusted at a phrase end and finally
        // checked for unwanted repeats. The result becomes the starting point of the next note, so
        // the order of these steps matters.
        for (std::size_t j = 0; j < rhythm.size(); ++j) {
            const Slot& slot = rhythm[j];
            const Chord& chord = chordAt(barStart + slot.start).chord;
            const int move = j < moves.size() ? moves[j] : 0;
            int step = clampToRange(current + move, move, current);
            // Strong notes start at step 0 or 8 or last at least a quarter note; they must belong
            // to the chord. Short notes elsewhere may pass between chord tones.
            const bool strong = slot.start % 8 == 0 || slot.length >= 4;
            if (anchor && j == 0) step = nearestChordTone(step, chord);
            if (strong) step = nearestChordTone(step, chord);
            if (j + 1 == rhythm.size() && ending == Ending::Closed) step = nearestChordTone(step, chord, true);
            // When the note sits on the chord's root, the search starts again from one step
            // higher, so that an open phrase does not settle there.
            if (j + 1 == rhythm.size() && ending == Ending::Open && degreeOf(step - chord.degree) == 0) {
                step = nearestChordTone(step + 1, chord);
            }
            // Snapping may have left the lead range. With a move of 0 there is nothing to turn
            // round, so only the octave shift can act, and that keeps the same scale degree.
            step = clampToRange(step, 0, step);
            if (!isChordTone(step, chord, true) && strong) step = nearestChordTone(step, chord);
            // Snapping may land back on the note just played: keep the line moving the way it meant to,
            // and never let one pitch sound more than twice in a row.
            repeats_ = step == current ? repeats_ + 1 : 0;
            // An intended repeat (move 0) passes once, when repeats_ becomes 1; at 2 the pitch
            // would sound a third time and is moved. The count is a member, so it also runs on
            // across bar lines.
            if (step == current && (move != 0 || repeats_ >= 2)) {
                // The note follows the sign of its planned move, or heads for the middle of the
                // range if none was planned. A strong note then walks on to the next chord tone.
                const int direction = move != 0 ? (move > 0 ? 1 : -1) : (key_.midiOf(current) < middleMidi() ? 1 : -1);
                int further = current + direction;
                while (strong && !isChordTone(further, chord, false)) further += direction;
                // A step in range comes back from clampToRange unchanged, so this accepts the new
                // pitch only if it fits. Otherwise the repeat stands.
                if (clampToRange(further, direction, current) == further) {
                    step = further;
                    repeats_ = 0;
                }
            }
            // Before the random variation, the first step of a bar gets 0.84, the other beats 0.79
            // and everything between them 0.74.
            const float accent = slot.start == 0 ? 0.1f : slot.start % 4 == 0 ? 0.05f : 0.0f;
            const float velocity = 0.74f + accent + static_cast<float>(random_.range(-0.04, 0.04));
            arrangement_.lead.push_back({barStart + slot.start, slot.length, key_.midiOf(step), velocity});
            current = step;
        }
        return current;
    }

    void composeMelody(const Section& section, std::size_t sectionIndex, int sectionStart) {
        // Remembers where this section's notes begin, so that addHarmony doubles only these and
        // not the melody of earlier sections.
        const std::size_t firstLeadNote = arrangement_.lead.size();
        if (section.theme >= 0) {
            // Only whole four-bar periods get a melody: a section of six bars has one, and its
            // last two bars carry no theme.
            const int periods = section.bars / 4;
            for (int p = 0; p < periods; ++p) {
                const int periodStart = sectionStart + p * 4 * kStepsPerBar;
                // A copy, so that a variation leaves the stored theme unchanged for later
                // statements.
                Theme statement = theme(section.theme);
                if (section.varied || p % 2 == 1) {
                    // Seeding from section and period gives each variation its own draws without
                    // disturbing the shared generator.
                    Random variation(style_.seed + sectionIndex * 31u + static_cast<std::uint64_t>(p) * 7u + 3u);
                    statement = varyTheme(statement, variation);
                }
                const Chord& first = chordAt(periodStart).chord;
                const int middle = key_.stepNear(middleMidi() - 2);
                // Two scale steps make a third, so start tones 0, 1 and 2 begin 0, 2 or 4 steps
                // above the middle before being snapped to the first chord.
                int current = nearestChordTone(middle + 2 * statement.startTone, first);
                const bool lastPeriod = p + 1 == periods;
                // Odd periods answer the even ones, and the last always closes: four periods end
                // open, closed, open, closed, and three end open, closed, closed.
                const Ending ending = (p % 2 == 1 || lastPeriod) ? Ending::Closed : Ending::Open;
                current = playBar(statement.opening, statement.openingMoves, periodStart, current, true, Ending::None);
                current = playBar(statement.answer, statement.answerMoves, periodStart + kStepsPerBar, current, false,
                                  Ending::None);
                // The third bar repeats the opening on the new chord: a sequence the ear can follow.
                current = playBar(statement.opening, statement.openingMoves, periodStart + 2 * kStepsPerBar, current,
                                  true, Ending::None);
                playBar(statement.cadence, statement.cadenceMoves, periodStart + 3 * kStepsPerBar, current, false,
                        ending);
            }
        }
        if (section.ending) {
            const TimedChord& last = lastChordIn(sectionStart, section);
            const int tonicStep = key_.stepNear(middleMidi() - 3);
            const int closing = nearestChordTone(tonicStep, last.chord, true);
            // The note stops four steps before the chord does but lasts at least four: a chord of
            // 32 steps gives 28, one of 6 gives 4.
            arrangement_.lead.push_back({last.start, std::max(4, last.chord.steps - 4), key_.midiOf(closing), 0.7f});
        }
        if (section.harmonyVoice) addHarmony(firstLeadNote);
    }

    // A second voice a third below the melody, moving to another chord tone where a third would clash.
    void addHarmony(std::size_t fromNote) {
        for (std::size_t i = fromNote; i < arrangement_.lead.size(); ++i) {
            const NoteEvent& note = arrangement_.lead[i];
            const Chord& chord = chordAt(note.start).chord;
            const int step = key_.stepNear(note.midi);
            int below = step - 2;
            const bool strong = note.start % 8 == 0 || note.length >= 4;
            // Weak notes keep the plain third even outside the chord. On strong ones a fourth
            // below is tried first, then a fifth, and last the chord tone nearest to the fourth.
            if (strong && !isChordTone(below, chord, true)) {
                below = isChordTone(step - 3, chord, false) ? step - 3 : step - 4;
                if (!isChordTone(below, chord, true)) below = nearestChordTone(step - 3, chord);
            }
            arrangement_.harmony.push_back({note.start, note.length, key_.midiOf(below), note.velocity * 0.62f});
        }
    }

    std::vector<int> voiceChord(const Chord& chord, const std::vector<int>& previous) const {
        std::vector<std::vector<int>> options;
        for (const int degree : chordDegrees(chord)) {
            const int pitchClass = key_.midiOf(degree) % 12;
            std::vector<int> notes;
            // The pad range spans 20 semitones, so each pitch class is found once or twice. No
            // list stays empty, and index 0 is valid for each when the search starts.
            for (int m = kPadLow; m <= kPadHigh; ++m) {
                if (m % 12 == pitchClass) notes.push_back(m);
            }
            options.push_back(notes);
        }
        std::vector<int> best;
        double bestCost = 1e9;
        std::vector<int> pick(options.size(), 0);
        // Try every placement of the chord tones and keep the one that moves least from the last chord.
        while (true) {
            std::vector<int> voicing;
            for (std::size_t i = 0; i < options.size(); ++i)
                voicing.push_back(options[i][static_cast<std::size_t>(pick[i])]);
            std::sort(voicing.begin(), voicing.end());
            const bool distinct = std::adjacent_find(voicing.begin(), voicing.end()) == voicing.end();
            // Placements that double a pitch or spread over more than 15 semitones are passed
            // over. If none qualifies, the result is empty.
            if (distinct && voicing.back() - voicing.front() <= 15) {
                double mean = 0.0;
                for (const int m : voicing) mean += m;
                mean /= static_cast<double>(voicing.size());
                // The first chord is judged only by how close it lies to the centre; later ones
                // mostly by movement. From 57, 60, 64 to 57, 60, 65 the movement costs 1 and the
                // centre 0.1, while 53, 57, 60 would cost 4 plus 1.3.
                double cost = std::abs(mean - kPadCentre) * (previous.empty() ? 1.0 : 0.3);
                for (const int m : voicing) {
                    int nearest = 99;
                    for (const int p : previous) nearest = std::min(nearest, std::abs(p - m));
                    if (!previous.empty()) cost += nearest;
                }
                // A strict comparison keeps the first of equally good placements, so the choice is
                // repeatable.
                if (cost < bestCost) {
                    bestCost = cost;
                    best = voicing;
                }
            }
            // Counts through the picks like an odometer: a wheel that reaches its end goes back to
            // 0 and carries into the next. Once the last wheel wraps, all combinations have been
            // tried.
            std::size_t i = 0;
            while (i < pick.size() && ++pick[i] == static_cast<int>(options[i].size())) pick[i++] = 0;
            if (i == pick.size()) break;
        }
        return best;
    }

    int bassRoot(int degree) const {
        // Folds the root by octaves into 36 to 47, so bass lines stay in one register whatever the
        // degree.
        int midi = key_.midiOf(degree);
        while (midi >= kBassLow + 12) midi -= 12;
        while (midi < kBassLow) midi += 12;
        return midi;
    }

    void composePadAndBass() {
        std::vector<int> previous;
        std::map<int, std::size_t> sounding;  // MIDI note -> pad note still held from the last chord
        const auto& chords = arrangement_.chords;
        for (std::size_t c = 0; c < chords.size(); ++c) {
            const TimedChord& timed = chords[c];
            const std::vector<int> voicing = voiceChord(timed.chord, previous);
            // Only notes of the current chord are carried forward, so a pitch that drops out and
            // returns later is struck anew. With chords of 16 steps, 57, 60, 64 followed by 57,
            // 60, 65 gives 57 and 60 a length of 32. The map stores indices, which stay valid as
            // the pad list grows.
            std::map<int, std::size_t> nowSounding;
            for (const int midi : voicing) {
                auto held = sounding.find(midi);
                if (held != sounding.end()) {
                    // A note common to both chords is tied over, not struck again.
                    arrangement_.pad[held->second].length += timed.chord.steps;
                    nowSounding[midi] = held->second;
                } else {
                    nowSounding[midi] = arrangement_.pad.size();
                    arrangement_.pad.push_back({timed.start, timed.chord.steps, midi, 0.8f});
                }
            }
            sounding = nowSounding;
            previous = voicing;
            composeBassForChord(timed, c + 1 < chords.size() ? &chords[c + 1] : nullptr);
        }
    }

    const Section& sectionAt(int step) const {
        int start = 0;
        for (const Section& section : style_.sections) {
            start += section.bars * kStepsPerBar;
            // Returns the first section that ends after the step. It is returned by reference
            // because composeBassForChord compares addresses.
            if (step < start) return section;
        }
        return style_.sections.back();
    }

    void composeBassForChord(const TimedChord& timed, const TimedChord* next) {
        struct BassSlot {
            int start;
            int length;
            char tone;  // R root, F fifth, O octave, A approach to the next chord
        };
        static const std::vector<BassSlot> halves = {{0, 7, 'R'}, {8, 6, 'F'}, {14, 2, 'A'}};
        static const std::vector<BassSlot> eighths = {{0, 2, 'R'}, {2, 2, 'R'},  {4, 2, 'O'},  {6, 2, 'R'},
                                                      {8, 2, 'R'}, {10, 2, 'F'}, {12, 2, 'R'}, {14, 2, 'A'}};
        static const std::vector<BassSlot> syncopated = {{0, 3, 'R'}, {3, 3, 'R'},  {6, 2, 'F'},
                                                         {8, 4, 'R'}, {12, 2, 'O'}, {14, 2, 'A'}};
        const Section& section = sectionAt(timed.start);
        const int root = bassRoot(timed.chord.degree);
        // Comparing addresses, not contents, tells two sections apart even when they are set up
        // alike.
        const bool closesSection = next == nullptr || &sectionAt(next->start) != &section;
        if (section.ending && closesSection) {
            arrangement_.bass.push_back({timed.start, timed.chord.steps, root, 0.85f});
            return;
        }
        // Sections with light or no drums use the calm pattern whatever bass style is set.
        const std::vector<BassSlot>* pattern = &halves;
        if (section.drums >= 2 && style_.bass == BassStyle::Eighths) pattern = &eighths;
        if (section.drums >= 2 && style_.bass == BassStyle::Syncopated) pattern = &syncopated;
        // Brings the fifth above the root but no more than an octave away: with a root of 36, a
        // fifth at 67 drops to 55 and then 43.
        int fifth = key_.midiOf(timed.chord.degree + 4);
        while (fifth <= root) fifth += 12;
        while (fifth > root + 12) fifth -= 12;
        // The pattern starts again every 16 steps from the chord's start, not from the bar line. A
        // chord of 8 steps gets only the first slot of the halves pattern.
        for (int barOffset = 0; barOffset < timed.chord.steps; barOffset += kStepsPerBar) {
            for (const BassSlot& slot : *pattern) {
                const int start = barOffset + slot.start;
                if (start >= timed.chord.steps) break;
                const int length = std::min(slot.length, timed.chord.steps - start);
                // The approach belongs right before the chord change: a chord of two bars plays
                // its fifth at step 14 and the approach at step 30.
                const bool lastSlotOfChord = start + length >= timed.chord.steps;
                int midi = root;
                if (slot.tone == 'F') midi = fifth;
                if (slot.tone == 'O') midi = root + 12;
                if (slot.tone == 'A') {
                    if (next != nullptr && lastSlotOfChord && next->chord.degree != timed.chord.degree) {
                        // Lead into the next root from a scale step away.
                        const int target = bassRoot(next->chord.degree);
                        const int targetStep = key_.stepNear(target);
                        const int above = key_.midiOf(targetStep + 1);
                        const int below = key_.midiOf(targetStep - 1);
                        // Takes the neighbour closer to the current root, and the lower one on a
                        // tie. In C major, going from C at 36 to F at 41, the choice is G at 43 or
                        // E at 40, and E wins.
                        midi = std::abs(above - root) < std::abs(below - root) ? above : below;
                    } else {
                        midi = fifth;
                    }
                }
                const float velocity =
                    (slot.start % 8 == 0 ? 0.9f : 0.72f) + static_cast<float>(random_.range(-0.04, 0.04));
                arrangement_.bass.push_back({timed.start + start, length, midi, velocity});
            }
        }
    }

    void composeArpeggio(const Section& section, int sectionStart) {
        if (!section.arpeggio) return;
        const int end = sectionStart + section.bars * kStepsPerBar;
        // Voicing starts afresh in each section, so the arpeggio may lie differently from the pad,
        // whose voicing carries over.
        std::vector<int> previous;
        for (const TimedChord& timed : arrangement_.chords) {
            if (timed.start < sectionStart || timed.start >= end) continue;
            // The closing chord of the track is left without broken chords, so it can ring.
            if (section.ending && timed.start == lastChordIn(sectionStart, section).start) break;
            std::vector<int> notes = voiceChord(timed.chord, previous);
            previous = notes;
            for (int& m : notes) m += 12;
            notes.push_back(notes.front() + 12);
            // Up and down through the chord in eighth notes.
            std::vector<int> order;
            for (std::size_t i = 0; i < notes.size(); ++i) order.push_back(static_cast<int>(i));
            // The way down leaves out both ends, so no note is struck twice when the cycle
            // repeats: four notes give 0, 1, 2, 3, 2, 1. The unsigned index stops at 1 and never
            // wraps.
            for (std::size_t i = notes.size() - 2; i >= 1; --i) order.push_back(static_cast<int>(i));
            int index = 0;
            for (int step = 0; step < timed.chord.steps; step += 2, ++index) {
                const int midi = notes[static_cast<std::size_t>(order[static_cast<std::size_t>(index) % order.size()])];
                const float velocity = (step % 4 == 0 ? 0.55f : 0.42f) + static_cast<float>(random_.range(-0.04, 0.04));
                arrangement_.arpeggio.push_back({timed.start + step, 2, midi, velocity});
            }
        }
    }

    void addHit(int step, Drum drum, float velocity) {
        const float human = static_cast<float>(random_.range(-0.05, 0.05));
        // Random variation could push a full-strength hit past 1.0, so the sum is clamped; the
        // lower bound keeps faint hits from vanishing.
        arrangement_.drums.push_back({step, drum, std::clamp(velocity + human, 0.05f, 1.0f)});
    }

    void composeDrumBar(const Section& section, int barStart, bool fill) {
        const int level = section.drums;
        if (level <= 0) return;
        const bool full = level >= 2;
        // A fill takes over the last four steps, so the running hats and shakers stop at step 12
        // to make room.
        const int fillFrom = fill ? 12 : kStepsPerBar;
        switch (style_.groove) {
            case Groove::Soft:
                addHit(barStart, Drum::Kick, full ? 0.7f : 0.5f);
                if (full) addHit(barStart + 10, Drum::Kick, 0.42f);
                if (full) addHit(barStart + 8, Drum::Rim, 0.5f);
                for (int s = 0; s < fillFrom; ++s) {
                    const float pattern[] = {0.5f, 0.18f, 0.32f, 0.2f};
                    addHit(barStart + s, Drum::Shaker, pattern[s % 4] * (full ? 1.0f : 0.7f));
                }
                if (fill) {
                    addHit(barStart + 12, Drum::Rim, 0.4f);
                    addHit(barStart + 14, Drum::Rim, 0.5f);
                    addHit(barStart + 15, Drum::Rim, 0.35f);
                }
                // Returns instead of breaking, because the soft groove has its own rim fill and
                // must skip the snare fill after the switch.
                return;
            case Groove::Backbeat:
                addHit(barStart, Drum::Kick, 1.0f);
                if (full) {
                    addHit(barStart + 8, Drum::Kick, 0.85f);
                    addHit(barStart + 10, Drum::Kick, 0.6f);
                    addHit(barStart + 4, Drum::Snare, 0.85f);
                    if (!fill) addHit(barStart + 12, Drum::Snare, 0.9f);
                } else {
                    addHit(barStart + 12, Drum::Rim, 0.45f);
                }
                for (int s = 0; s < fillFrom; s += 2) addHit(barStart + s, Drum::ClosedHat, s % 4 == 0 ? 0.6f : 0.4f);
                // Bars are counted from the start of the track, beginning at 0, so the open hat
                // falls on every second bar.
                if (full && !fill && (barStart / kStepsPerBar) % 2 == 1) addHit(barStart + 14, Drum::OpenHat, 0.45f);
                break;
            case Groove::HalfTime:
                addHit(barStart, Drum::Kick, 1.0f);
                if (full) {
                    addHit(barStart + 3, Drum::Kick, 0.45f);
                    addHit(barStart + 10, Drum::Kick, 0.7f);
                    if (!fill) addHit(barStart + 8, Drum::Snare, 0.9f);
                    for (int s = 1; s < fillFrom; s += 2) addHit(barStart + s, Drum::Shaker, 0.22f);
                } else {
                    addHit(barStart + 8, Drum::Rim, 0.45f);
                }
                for (int s = 0; s < fillFrom; s += 2) addHit(barStart + s, Drum::ClosedHat, s % 4 == 0 ? 0.55f : 0.38f);
                break;
            case Groove::FourOnFloor:
                // A full bar has kicks on 0, 4, 8 and 12. A light one uses a stride of 8, and the
                // limit of 9 lets step 8 in.
                for (int s = 0; s < (full ? kStepsPerBar : 9); s += full ? 4 : 8)
                    addHit(barStart + s, Drum::Kick, 0.95f);
                if (full) {
                    addHit(barStart + 4, Drum::Snare, 0.7f);
                    if (!fill) addHit(barStart + 12, Drum::Snare, 0.75f);
                    for (int s = 0; s < fillFrom; ++s) addHit(barStart + s, Drum::Shaker, s % 2 == 0 ? 0.25f : 0.15f);
                }
                for (int s = 2; s < fillFrom; s += 4) addHit(barStart + s, Drum::OpenHat, full ? 0.4f : 0.3f);
                break;
        }
        if (fill) {
            const float rising[] = {0.45f, 0.55f, 0.65f, 0.8f};
            for (int s = 0; s < 4; ++s) addHit(barStart + 12 + s, Drum::Snare, rising[s]);
        }
    }

    void composeDrums(const Section& section, std::size_t sectionIndex, int sectionStart) {
        const bool hasNext = sectionIndex + 1 < style_.sections.size() || style_.loops;
        // The wrap makes the first section follow the last when the track loops; otherwise hasNext
        // keeps this value from being used there. For the section before, the size is added first
        // so that index 0 does not go below zero.
        const Section& next = style_.sections[(sectionIndex + 1) % style_.sections.size()];
        const Section& before = style_.sections[(sectionIndex + style_.sections.size() - 1) % style_.sections.size()];
        // A soft cymbal marks the start of each full section.
        if (section.drums >= 2) addHit(sectionStart, Drum::Crash, before.drums < 2 ? 0.45f : 0.6f);
        const TimedChord& closing = lastChordIn(sectionStart, section);
        for (int bar = 0; bar < section.bars; ++bar) {
            const int barStart = sectionStart + bar * kStepsPerBar;
            // From the closing chord on, the regular groove stops. The final strike sounds only if
            // that chord begins on a bar line.
            if (section.ending && barStart >= closing.start) {
                // The last chord is struck once and left to ring out.
                if (barStart == closing.start) {
                    addHit(barStart, Drum::Kick, 0.9f);
                    addHit(barStart, Drum::Crash, 0.6f);
                }
                continue;
            }
            const bool lastBar = bar + 1 == section.bars;
            // A fill leads into something: it needs a full section, a following one with drums,
            // and no ending.
            const bool fill = lastBar && hasNext && section.drums >= 2 && next.drums >= 1 && !section.ending;
            composeDrumBar(section, barStart, fill);
        }
    }

    const TrackStyle& style_;
    Key key_;
    Random random_;
    Arrangement arrangement_;
    std::map<int, Theme> themes_;
    int repeats_ = 0;  // how often the melody's last pitch has just been repeated
};

}  // namespace

Arrangement compose(const TrackStyle& style) {
    // Without sections there is nothing to index, and wrapping by the section count would divide
    // by zero.
    if (style.sections.empty()) return {};
    return Composer(style).run();
}

double secondsPerStep(double bpm) {
    // A beat is a quarter note of four steps: at 100 bpm it lasts 0.6 seconds and a step 0.15. The
    // tempo must not be zero.
    return 60.0 / bpm / 4.0;
}

}  // namespace synth
