/*
 * Composes seven looping pieces and renders them to stereo buffers. Melody text, chord names and
 * rhythm tables become lists of notes timed in beats; a Song turns beats into seconds, has an
 * instrument or drum function synthesize each note, and mixes the result into buses that wrap at
 * the loop's end. Finish then adds reverb and echo and sets the level, so it comes after the last
 * part has been played. Within a piece all parts draw from the Song's one random generator, so
 * adding, removing or reordering parts alters the fine detail of whatever plays after them.
 */
#include "Effects.h"

#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>

namespace Synth {

namespace {

using Kind = Biquad::Kind;

// --- notes and chords -----------------------------------------------------------------------

struct Note {
    double Beat;  // start, in beats from the start of the loop
    double Beats; // length
    // MIDI number, 69 being A at 440 Hz. Drum hits put 0 here, because Drum does not read it.
    double Midi;
    // Nominal loudness up to 1. Song varies it a little for each note and clamps it to 0.05..1
    // before an instrument sees it.
    float Vel;
};
using Part = std::vector<Note>;

// Reads a letter and its sharps or flats from position `at`, and leaves `at` on the first
// character after them, so the caller can go on with an octave or a chord suffix. The result is
// not folded into 0..11: "Cb" gives -1 and "B#" gives 12. NoteNumber needs it that way, since Cb4
// must land on 59, just below C4.
int PitchClass(const std::string& name, size_t& at) {
    static const std::map<char, int> letters{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    // Both lookups are checked: an empty name or a letter outside A..G throws std::out_of_range.
    int pc = letters.at(name.at(at++));
    while (at < name.size() && (name[at] == '#' || name[at] == 'b'))
        pc += name[at++] == '#' ? 1 : -1;
    return pc;
}

/// "C#5" to its MIDI number (C4 is 60).
double NoteNumber(const std::string& name) {
    size_t at = 0;
    int pc = PitchClass(name, at);
    // stoi throws if no octave follows the note name.
    int octave = std::stoi(name.substr(at));
    // "C#5" has pitch class 1 and octave 5, so 12 * 6 + 1 = 73.
    return 12 * (octave + 1) + pc;
}

/// A melody written as "E5:.5 r:1 G5:1.5 ...": notes or rests with their length in beats.
Part Melody(const std::string& text, double startBeat = 0, float vel = 0.85f) {
    Part part;
    std::istringstream in(text);
    std::string token;
    double beat = startBeat;
    // Tokens split at any white space. Where a melody is written as several adjacent string
    // literals, each needs its trailing space: "E5:1" joined directly to "F5:1" would be one
    // token, and stod would stop after the first number and drop the second note without an error.
    while (in >> token) {
        size_t colon = token.find(':');
        if (colon == std::string::npos) throw std::runtime_error("no length in " + token);
        std::string pitch = token.substr(0, colon);
        double beats = std::stod(token.substr(colon + 1));
        // A rest adds no note but still moves the beat on below.
        if (pitch != "r") part.push_back({beat, beats, NoteNumber(pitch), vel});
        // Positions are running sums, so one wrong length shifts every later note against the
        // harmony.
        beat += beats;
    }
    return part;
}

/// A chord: its root's pitch class and the pitch classes above it.
struct Chord {
    // 0..11, where 0 is C.
    int Root = 0;
    std::vector<int> Tones; // pitch classes, root first
};

// Splits a name into root and suffix, then builds the tones from a table of semitone steps.
// "Bbmaj7" reads B and b as root 10 and leaves "maj7". A suffix outside the table throws, so a new
// kind of chord needs its own branch.
Chord ParseChord(const std::string& name) {
    size_t at = 0;
    Chord c;
    // Folds a root such as Cb, which comes back as -1, to 11.
    c.Root = (PitchClass(name, at) + 12) % 12;
    std::string q = name.substr(at);
    std::vector<int> steps;
    if (q.empty())
        steps = {0, 4, 7};
    else if (q == "m")
        steps = {0, 3, 7};
    else if (q == "7")
        steps = {0, 4, 7, 10};
    else if (q == "maj7")
        steps = {0, 4, 7, 11};
    else if (q == "m7")
        steps = {0, 3, 7, 10};
    else if (q == "sus4")
        steps = {0, 5, 7};
    else
        throw std::runtime_error("unknown chord " + name);
    // "Am" has root 9 and steps 0, 3, 7, giving 9, 0, 4. The values wrap, so they need not ascend;
    // Voicing relies on their order, not their size.
    for (int s : steps)
        c.Tones.push_back((c.Root + s) % 12);
    return c;
}

/// The chords of a song, one bar each; a bar may hold two chords ("Dm G"), each taking half.
struct Harmony {
    // One chord and the stretch of beats it covers, counted from the start of the loop.
    struct Span {
        double Beat, Beats;
        Synth::Chord Harmonic;
    };
    // In ascending order of beat, without overlaps, because the constructor adds them bar by bar.
    std::vector<Span> Spans;

    // Divides each bar's four beats evenly among its chord names. With "D A" as bar 15, counted
    // from 0, the spans start at beats 60 and 62 and last 2 beats each.
    explicit Harmony(const std::vector<std::string>& bars) {
        for (size_t b = 0; b < bars.size(); ++b) {
            std::istringstream in(bars[b]);
            std::vector<std::string> names;
            std::string n;
            while (in >> n)
                names.push_back(n);
            double each = 4.0 / static_cast<double>(names.size());
            for (size_t i = 0; i < names.size(); ++i)
                Spans.push_back({4.0 * static_cast<double>(b) + each * static_cast<double>(i), each,
                                 ParseChord(names[i])});
        }
    }
    // Finds the chord sounding at a beat. The small tolerance lets a beat that rounding left just
    // below a chord change count as the new chord. The reference points into Spans, so it lasts
    // only as long as the Harmony does.
    const Span& At(double beat) const {
        for (const Span& s : Spans)
            if (beat >= s.Beat - 1e-6 && beat < s.Beat + s.Beats - 1e-6) return s;
        // Beats outside every span get the last chord. This needs at least one span.
        return Spans.back();
    }
};

/// The chord's tones laid out between `low` and `high`, as close as possible to `previous`
/// (smooth voice leading).
std::vector<double> Voicing(const Chord& chord, int low, int high, const std::vector<double>& previous) {
    // Stays empty when no arrangement of the chord fits the range. Comp then adds no notes, but
    // the pieces that index the result directly depend on a range wide enough for the chord.
    std::vector<double> best;
    double bestCost = 1e9;
    const size_t n = chord.Tones.size();
    // Each tone of the chord is tried as the lowest note, at every octave of the range where it
    // occurs.
    for (size_t inversion = 0; inversion < n; ++inversion)
        for (int base = low; base <= high; ++base) {
            if ((base % 12 + 12) % 12 != chord.Tones[inversion]) continue;
            std::vector<double> v{static_cast<double>(base)};
            for (size_t k = 1; k < n; ++k) {
                int pc = chord.Tones[(inversion + k) % n];
                double next = v.back() + 1;
                // Climbs to the nearest note above the last one with the wanted pitch class, so
                // neighbouring tones are less than an octave apart and the result runs from low to
                // high. Strummed depends on that order.
                while ((static_cast<int>(next) % 12 + 12) % 12 != pc)
                    next += 1;
                v.push_back(next);
            }
            // Only the top needs a check, since the lowest note already starts within the range.
            if (v.back() > high) continue;
            double cost = 0;
            if (!previous.empty())
                for (double p : v) {
                    double nearest = 1e9;
                    for (double q : previous)
                        nearest = std::min(nearest, std::abs(p - q));
                    // The cost is the sum of each new tone's distance to its nearest old tone, so
                    // tones shared by both chords cost nothing. The first chord has no predecessor
                    // and is instead judged by how near its lowest note is to the middle of the
                    // range. For C in 57..74 the middle is 65.5, and 64 67 72 wins with a cost of
                    // 1.5.
                    cost += nearest;
                }
            else
                cost = std::abs(v.front() - (low + high) / 2.0);
            // The strict comparison keeps the first of equal candidates, so the choice is
            // repeatable. From 64 67 72 to G, both 67 71 74 and 62 67 71 cost 3; the first wins
            // because the root is tried first as the lowest note.
            if (cost < bestCost) bestCost = cost, best = v;
        }
    return best;
}

/// Chords played on a rhythm: (beat within the bar, beats) repeated every bar.
Part Comp(const Harmony& h, int bars, const std::vector<std::pair<double, double>>& rhythm, int low, int high,
          float vel, int fromBar = 0) {
    Part part;
    std::vector<double> previous;
    // `bars` is the bar to stop before, not a count: 20 bars with fromBar 12 fills bars 12 to 19.
    for (int bar = fromBar; bar < bars; ++bar)
        for (auto [beat, beats] : rhythm) {
            double at = 4.0 * bar + beat;
            // The chord is looked up at the hit's own beat, so a bar with two chords changes in
            // the middle.
            std::vector<double> v = Voicing(h.At(at).Harmonic, low, high, previous);
            // Carried on from hit to hit, also across bar lines, so the voices move by small
            // steps.
            previous = v;
            for (double m : v)
                part.push_back({at, beats, m, vel});
        }
    return part;
}

/// A bass line: (beat, beats, degree) per bar, where degree 0 is the root, 7 the fifth, 12 the
/// octave (semitones above the root), played in the octave from `low`.
Part BassLine(const Harmony& h, int bars, const std::vector<std::tuple<double, double, int>>& pattern,
              int low, float vel) {
    Part part;
    for (int bar = 0; bar < bars; ++bar)
        for (auto [beat, beats, degree] : pattern) {
            double at = 4.0 * bar + beat;
            int root = h.At(at).Harmonic.Root;
            // The first note at or above `low` with the root's pitch class. With low 36 and root 9
            // (A), (9 - 36) % 12 is -3 in C++; adding 12 gives 9, so the note is 45. The extra +
            // 12 is what handles the negative remainder.
            int note = low + ((root - low) % 12 + 12) % 12;
            // The degree is added as plain semitones, whatever kind of chord is sounding, so 12
            // leaves the octave above `low`.
            part.push_back({at, beats, static_cast<double>(note + degree), vel});
        }
    return part;
}

/// Hits on a rhythm every bar: (beat, velocity).
Part Hits(int bars, const std::vector<std::pair<double, float>>& pattern, int fromBar = 0) {
    // The length 0.25 and pitch 0 are fillers; Drum uses only the beat and velocity.
    Part part;
    for (int bar = fromBar; bar < bars; ++bar)
        for (auto [beat, vel] : pattern)
            part.push_back({4.0 * bar + beat, 0.25, 0, vel});
    return part;
}

// Transposes a part and scales its loudness, mostly to double a tune at the octave. It works on
// its own copy, so the caller's part can be played again unchanged.
Part Shifted(Part part, double semitones, float velScale = 1) {
    for (Note& n : part) {
        n.Midi += semitones;
        n.Vel *= velScale;
    }
    return part;
}

// Lays parts over each other without moving them in time: each note keeps its beat from the start
// of the loop. The result need not be sorted by beat, because Song places each note by itself.
Part Joined(std::initializer_list<Part> parts) {
    Part all;
    for (const Part& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// --- instruments ----------------------------------------------------------------------------

using Instrument = std::function<Mono(double hz, double gate, float vel, Random& rnd)>;

// Fills a buffer by calling `sample` once per sample in time order. Instruments rely on this,
// since their oscillators, filters and phases move forward by one sample per call. The closing
// fade keeps a sound that is cut before it has died away from clicking.
Mono Render(double length, const std::function<float(double t, size_t i)>& sample) {
    Mono out(Samples(length));
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = sample(static_cast<double>(i) / Rate, i);
    FadeTail(out);
    return out;
}

/// An electric piano: two-operator frequency modulation with a bright, fading bite.
Mono ElectricPiano(double hz, double gate, float vel, Random&) {
    // With sustain 0 a held note keeps fading like a struck one instead of settling at a level.
    Envelope env{0.002, 1.1, 0, 0.12};
    return Render(env.Length(gate) + 0.05, [&](double t, size_t) {
        // The modulation index sets the brightness and grows with velocity: at full velocity it
        // starts at 2.55 and falls towards 0.15, so the note mellows into nearly a sine.
        double index = (0.8 + 1.6 * vel) * std::exp(-t / 0.3) + 0.15;
        double v = std::sin(TwoPi * hz * t + index * std::sin(TwoPi * hz * t));
        // A high partial that dies within some 15 ms gives the key's strike.
        v += 0.12 * std::exp(-t / 0.015) * std::sin(TwoPi * hz * 14 * t);
        return static_cast<float>(vel * env.At(t, gate) * v);
    });
}

/// Slowly breathing detuned saws behind a low-pass.
Mono Pad(double hz, double gate, float vel, Random& rnd, double attack, double cutoff) {
    // Sustain is 1, so the decay time has no effect: the level rises over `attack` and holds until
    // the gate closes.
    Envelope env{attack, 1, 1, 0.5};
    // Random start phases keep the saws of different notes from lining up in the same way.
    Osc a(rnd.Uniform(0, 1)), b(rnd.Uniform(0, 1)), c(rnd.Uniform(0, 1));
    Biquad lp(Kind::LowPass, cutoff, 0.7), lp2(Kind::LowPass, cutoff * 1.3, 0.6);
    return Render(env.Length(gate), [&](double t, size_t) {
        // Only the first saw drifts; the other two sit about 0.46% above and below, and the
        // beating between the three makes the sound move.
        double wob = 1 + 0.002 * std::sin(TwoPi * 0.4 * t);
        float v = a.Saw(hz * wob) + b.Saw(hz * 1.0046) + c.Saw(hz * 0.9954);
        return static_cast<float>(vel * env.At(t, gate)) * lp2.Process(lp.Process(v)) * 0.35f;
    });
}

/// Brass: saws whose filter opens on the attack, with a small scoop into the pitch.
Mono Brass(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.03, 0.4, 0.8, 0.12};
    Osc a(rnd.Uniform(0, 1)), b(rnd.Uniform(0, 1));
    // The cutoff moves on every sample, which this filter is made for; a Biquad would need its
    // coefficients set again each time.
    Svf filter;
    return Render(env.Length(gate), [&](double t, size_t) {
        // Starts 1.5% flat and slides up to pitch with a time constant of 30 ms.
        double scoop = 1 - 0.015 * std::exp(-t / 0.03);
        // Vibrato begins only after a quarter of a second, so short notes stay straight.
        double vib = 1 + (t > 0.25 ? 0.004 * std::sin(TwoPi * 5.2 * t) : 0);
        // Starts at 500 Hz, opens within about 40 ms and then sinks to 65% of the sweep. At full
        // velocity the sweep is 3800 Hz, so the cutoff settles near 2970 Hz; softer notes are also
        // duller.
        double cutoff =
            500 + (1200 + 2600 * vel) * (1 - std::exp(-t / 0.04)) * (0.65 + 0.35 * std::exp(-t / 0.35));
        float v = a.Saw(hz * scoop * vib) + b.Saw(hz * scoop * vib * 1.003);
        return static_cast<float>(vel * env.At(t, gate)) * filter.LowPass(v, cutoff, 0.9) * 0.5f;
    });
}

/// A singing synthesizer lead: saw and pulse, vibrato after the attack.
Mono Lead(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.008, 0.5, 0.75, 0.09};
    Osc a(rnd.Uniform(0, 1)), b(rnd.Uniform(0, 1));
    Biquad lp(Kind::LowPass, 3800, 0.8);
    return Render(env.Length(gate), [&](double t, size_t) {
        // The vibrato depth is 0 until 0.18 s and reaches its full 0.6% at 0.38 s.
        double vib = 1 + std::min(1.0, std::max(0.0, (t - 0.18) / 0.2)) * 0.006 * std::sin(TwoPi * 5.6 * t);
        float v = 0.6f * a.Saw(hz * vib) + 0.4f * b.Pulse(hz * vib * 1.002, 0.35);
        return static_cast<float>(vel * env.At(t, gate)) * lp.Process(v) * 0.6f;
    });
}

/// A flute: a nearly pure tone with breath in it.
Mono Flute(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.04, 0.6, 0.85, 0.1};
    // The breath noise is tuned to twice the note's frequency, so it follows the melody.
    Biquad breath(Kind::BandPass, hz * 2, 4);
    return Render(env.Length(gate), [&](double t, size_t) {
        double vib = 1 + std::min(1.0, t / 0.3) * 0.005 * std::sin(TwoPi * 5 * t);
        double phase = TwoPi * hz * vib * t;
        double v = std::sin(phase) + 0.18 * std::sin(2 * phase) + 0.05 * std::sin(3 * phase);
        // Breath is strongest at the start, with a factor of 1.4 that falls to 0.4, which marks
        // the attack of each note.
        v += 0.35 * breath.Process(rnd.Uniform()) * (0.4 + std::exp(-t / 0.05));
        return static_cast<float>(vel * env.At(t, gate) * v * 0.6);
    });
}

/// A plucked string (Karplus-Strong), nylon-soft or bright, optionally overdriven.
Mono String(double hz, double gate, float vel, Random& rnd, double brightness, double sustain, double drive) {
    // The delay round the loop must equal one period. The averaging below adds half a sample, the
    // ring n whole samples and the all-pass the fraction. For 440 Hz the period is 100.23 samples,
    // leaving 99.73: n is 99 and frac 0.73. With whole samples alone, high notes would be audibly
    // out of tune.
    double period = Rate / hz - 0.5;
    size_t n = static_cast<size_t>(std::floor(period));
    double frac = period - static_cast<double>(n);
    // Borrows one sample from the ring when the fraction is tiny. At frac 0 the coefficient c
    // would be 1, which puts the all-pass on the edge of stability; the borrowed sample keeps frac
    // between 0.1 and 1.1.
    if (frac < 0.1 && n > 2) --n, frac += 1;
    const double c = (1 - frac) / (1 + frac);
    std::vector<double> ring(n);
    // The noise that excites the string is filtered first, so brightness and velocity set how
    // sharp the pluck is.
    Biquad tone(Kind::LowPass, 800 + 7000 * brightness * vel, 0.7);
    for (double& s : ring)
        s = tone.Process(rnd.Uniform());
    double previous = 0, apx = 0, apy = 0;
    size_t at = 0;
    const double length = gate + 0.25;
    Biquad body(Kind::Peak, 220, 1.0, 4), cab(Kind::LowPass, 3400, 0.7);
    return Render(length, [&](double t, size_t) {
        double x = ring[at];
        // Applied once per trip round the ring, so high notes die sooner than low ones at the same
        // value. At 440 Hz a sustain of 0.985 leaves about half the level after 0.1 s. Once the
        // gate closes, 0.9 damps the string quickly.
        double damping = t < gate ? sustain : 0.9;
        // Averaging neighbouring samples takes a little treble away on each trip, which is why the
        // tone darkens as it rings.
        double lp = 0.5 * (x + previous) * damping;
        previous = x;
        // A first-order all-pass: it delays by a fraction of a sample without changing the level
        // of any frequency.
        double ap = c * lp + apx - c * apy;
        apx = lp, apy = ap;
        ring[at] = ap;
        if (++at == n) at = 0;
        double v = body.Process(static_cast<float>(x));
        // Dividing by tanh(drive) maps an input of 1 to 1 before the 0.6, so more drive changes
        // the shape more than the peak. The test for 0 also avoids dividing zero by zero. The
        // low-pass comes after the distortion to soften the harmonics that it creates.
        if (drive > 0) v = cab.Process(static_cast<float>(std::tanh(drive * v) / std::tanh(drive) * 0.6));
        // The buffer runs 0.25 s past the gate, more than six of these time constants, so the note
        // has faded out before it ends.
        double fade = t < gate ? 1 : std::exp(-(t - gate) / 0.04);
        return static_cast<float>(vel * v * fade);
    });
}

/// An organ: a few drawbar partials with a gentle rotating-speaker shimmer.
Mono Organ(double hz, double gate, float vel, Random&) {
    Envelope env{0.01, 1, 1, 0.07};
    return Render(env.Length(gate), [&](double t, size_t) {
        // The level swings by 12% either way, 6.3 times a second.
        double trem = 1 + 0.12 * std::sin(TwoPi * 6.3 * t);
        double p = TwoPi * hz * t;
        double v = std::sin(p) + 0.6 * std::sin(2 * p) + 0.35 * std::sin(3 * p) + 0.2 * std::sin(4 * p) +
                   0.08 * std::sin(8 * p);
        return static_cast<float>(vel * env.At(t, gate) * v * trem * 0.3);
    });
}

/// A harmonica: a reedy pulse through a mouth-like band, bending up into some notes.
Mono Harmonica(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.025, 0.5, 0.8, 0.08};
    Osc reed(rnd.Uniform(0, 1));
    Biquad mouth(Kind::BandPass, 1300, 0.8), body(Kind::Peak, 700, 1, 5);
    // Drawn once per note, so about 45% of the notes bend.
    const bool bend = rnd.Uniform(0, 1) < 0.45f;
    return Render(env.Length(gate), [&](double t, size_t) {
        // A bent note starts one semitone flat, at a factor of 2^(-1/12), and rises to pitch with
        // a time constant of 70 ms.
        double b = bend ? std::pow(2.0, -std::exp(-t / 0.07) * 1.0 / 12) : 1;
        double vib = 1 + std::min(1.0, t / 0.4) * 0.008 * std::sin(TwoPi * 5.5 * t);
        float v = reed.Pulse(hz * b * vib, 0.3) + 0.15f * rnd.Uniform();
        return static_cast<float>(vel * env.At(t, gate)) * body.Process(mouth.Process(v) + 0.25f * v) * 0.7f;
    });
}

/// Seven detuned saws: the big bright lead of electronic music.
Mono SuperSaw(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.01, 0.4, 0.8, 0.15};
    std::vector<Osc> saws;
    // Offsets are relative to the pitch and symmetric around it, so the spread is heard as width
    // and the note stays in tune. The loops below expect exactly seven entries.
    const double detune[] = {-0.011, -0.0065, -0.0025, 0, 0.0025, 0.0065, 0.011};
    for (int i = 0; i < 7; ++i)
        saws.emplace_back(rnd.Uniform(0, 1));
    Biquad lp(Kind::LowPass, 5200, 0.7), hp(Kind::HighPass, 200, 0.7);
    return Render(env.Length(gate), [&](double t, size_t) {
        float v = 0;
        for (int i = 0; i < 7; ++i)
            v += saws[static_cast<size_t>(i)].Saw(hz * (1 + detune[i]));
        return static_cast<float>(vel * env.At(t, gate)) * hp.Process(lp.Process(v)) * 0.16f;
    });
}

/// A short square pluck for arpeggios.
Mono Pluck(double hz, double gate, float vel, Random& rnd) {
    Envelope env{0.002, 0.12, 0.2, 0.05};
    Osc sq(rnd.Uniform(0, 1));
    Svf filter;
    return Render(env.Length(gate), [&](double t, size_t) {
        // Falls from 5100 Hz towards 600 Hz; this closing filter makes the pluck as much as the
        // envelope does.
        double cutoff = 600 + 4500 * std::exp(-t / 0.06);
        return static_cast<float>(vel * env.At(t, gate)) * filter.LowPass(sq.Pulse(hz, 0.5), cutoff, 1.2) *
               0.5f;
    });
}

/// A bass: saw and sine under a filter that snaps open on each note.
Mono Bass(double hz, double gate, float vel, Random& rnd, double snap, double resonance) {
    Envelope env{0.004, 0.5, 0.7, 0.05};
    // The sine starts at phase 0 while the saw starts at random, so the low end begins alike on
    // every note.
    Osc saw(rnd.Uniform(0, 1)), sub(0);
    Svf filter;
    return Render(env.Length(gate), [&](double t, size_t) {
        // `snap` is the extra cutoff in Hz at the attack. With snap 900 and velocity 0.8 the
        // filter starts at 1280 Hz and closes towards 380 Hz.
        double cutoff = 180 + snap * std::exp(-t / 0.08) + 250 * vel;
        float v = filter.LowPass(saw.Saw(hz), cutoff, resonance) + 0.7f * sub.Sine(hz);
        // The saturation comes before the envelope and velocity are applied, so a note keeps its
        // grit as it fades.
        return static_cast<float>(vel * env.At(t, gate) * std::tanh(1.4 * v) * 0.7);
    });
}

// Fits the shared mallet note to the Instrument signature. A floor of 0.5 s lets short written
// notes ring, and velocity changes only the loudness, not the tone.
Mono Marimba(double hz, double gate, float vel, Random&) {
    Mono m = Mallet(hz, std::max(0.5, gate + 0.3), 0.35);
    for (float& s : m)
        s *= vel;
    return m;
}

// Same arrangement over the shared bell, with a longer minimum ring and a lower level.
Mono Glock(double hz, double gate, float vel, Random&) {
    Mono m = Bell(hz, std::max(0.6, gate + 0.4), 0.5);
    for (float& s : m)
        s *= vel * 0.6f;
    return m;
}

// --- drums ----------------------------------------------------------------------------------

Mono Kick(float vel, Random& rnd, double punch = 1) {
    double phase = 0;
    return Render(0.9, [&](double t, size_t) {
        double hz = 48 + 110 * punch * std::exp(-t / 0.028);
        // The phase is summed step by step because the pitch changes; computing it as frequency
        // times time would bend the pitch wrongly.
        phase += hz / Rate;
        double v = std::sin(TwoPi * phase) * std::exp(-t / 0.22);
        v += 0.3 * rnd.Uniform() * std::exp(-t / 0.003);
        return static_cast<float>(vel * v);
    });
}

// Two short sines for the drum's body and filtered noise for the wires. `tail` is the decay time
// of the noise alone, so short values suit rolls and long ones a backbeat.
Mono Snare(float vel, Random& rnd, double tail = 0.12) {
    Biquad hp(Kind::HighPass, 1500, 0.7), peak(Kind::Peak, 4000, 1, 4);
    return Render(0.7, [&](double t, size_t) {
        double body = (std::sin(TwoPi * 185 * t) + 0.5 * std::sin(TwoPi * 330 * t)) * std::exp(-t / 0.05);
        double noise = peak.Process(hp.Process(rnd.Uniform())) * std::exp(-t / tail);
        return static_cast<float>(vel * (0.6 * body + 0.9 * noise));
    });
}

// Three quick bursts 9 ms apart sound like several hands, and a longer tail from 25 ms stands in
// for the room.
Mono Clap(float vel, Random& rnd) {
    Biquad band(Kind::BandPass, 1200, 1.0);
    return Render(0.5, [&](double t, size_t) {
        double env = 0;
        for (double burst : {0.0, 0.009, 0.018})
            if (t >= burst) env = std::max(env, std::exp(-(t - burst) / 0.005));
        if (t > 0.025) env = std::max(env, 0.6 * std::exp(-(t - 0.025) / 0.09));
        return static_cast<float>(vel * band.Process(rnd.Uniform()) * env * 2.5);
    });
}

/// Cymbals from six detuned square waves (the classic drum machine's metal) and noise.
Mono Metal(float vel, Random& rnd, double decay, double highpass, double length) {
    const double freqs[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
    std::vector<Osc> osc;
    for (int i = 0; i < 6; ++i)
        osc.emplace_back(rnd.Uniform(0, 1));
    // Two equal high-passes in series cut the low part of the square waves twice as steeply,
    // leaving mostly the clashing overtones.
    Biquad hp(Kind::HighPass, highpass, 0.7), hp2(Kind::HighPass, highpass, 0.7),
        band(Kind::BandPass, 10000, 0.8);
    return Render(length, [&](double t, size_t) {
        float v = 0;
        for (int i = 0; i < 6; ++i)
            v += osc[static_cast<size_t>(i)].Pulse(freqs[i] * 2.7, 0.5);
        v = 0.12f * v + 0.6f * rnd.Uniform();
        return static_cast<float>(vel * hp2.Process(hp.Process(v + 0.3f * band.Process(v))) *
                                  std::exp(-t / decay));
    });
}

// Open and closed hats differ only in decay and buffer length. Each buffer lasts more than five
// decay times, so little is left to cut off at its end.
Mono Hat(float vel, Random& rnd, bool open) {
    return Metal(vel, rnd, open ? 0.16 : 0.028, 7000, open ? 0.9 : 0.18);
}
// Rings for 6 s, which can run past the end of the loop; the wrapping mix carries the rest to its
// start.
Mono Crash(float vel, Random& rnd) {
    return Metal(vel, rnd, 1.1, 3500, 6.0);
}
// A quieter metal wash with a short bell of fixed pitch on top for the stroke. The bell is shorter
// than the wash, and the loop stops at the shorter of the two.
Mono Ride(float vel, Random& rnd) {
    Mono m = Metal(vel * 0.7f, rnd, 0.45, 4500, 2.5);
    Mono bell = Bell(1750, 0.6, 0.3);
    for (size_t i = 0; i < bell.size() && i < m.size(); ++i)
        m[i] += 0.12f * vel * bell[i];
    return m;
}

// A tuned drum whose pitch starts 25% high and settles. `decay` also sets the buffer length: after
// six time constants about 0.25% of the level is left.
Mono Tom(double hz, float vel, Random& rnd, double decay = 0.3) {
    double phase = 0;
    return Render(decay * 6, [&](double t, size_t) {
        phase += hz * (1 + 0.25 * std::exp(-t / 0.03)) / Rate;
        // The phase is left to grow and is not wrapped to 0..1; wrapping it would make the partial
        // at 1.5 times the pitch jump.
        double v = std::sin(TwoPi * phase) + 0.4 * std::sin(TwoPi * phase * 1.5) * std::exp(-t / (decay / 3));
        v += 0.2 * rnd.Uniform() * std::exp(-t / 0.006);
        return static_cast<float>(vel * v * std::exp(-t / decay));
    });
}

// The 12 ms rise, slow for a drum, gives the soft swish of grains instead of a hit.
Mono Shaker(float vel, Random& rnd) {
    Biquad band(Kind::BandPass, 6000, 1.5);
    return Render(0.2, [&](double t, size_t) {
        double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.035);
        return static_cast<float>(vel * band.Process(rnd.Uniform()) * env * 1.5);
    });
}

// A single short sine with no attack ramp, which sounds as a dry click with a pitch.
Mono Clave(float vel, Random&) {
    return Render(0.18, [&](double t, size_t) {
        return static_cast<float>(vel * std::sin(TwoPi * 2500 * t) * std::exp(-t / 0.022));
    });
}

// --- the song -------------------------------------------------------------------------------

/// A loop being made: a dry bus and a bus that is sent through the reverb.
class Song {
public:
    // Makes all buses the same length, four beats to a bar. At 120 beats per minute, 16 bars last
    // 32 s, or 1,411,200 frames. The length is rounded to a frame once for the whole loop, so no
    // error builds up from bar to bar.
    Song(double bpm, int bars, unsigned seed)
        : _beat(60.0 / bpm), _bars(bars), _rnd(seed), _dry(Samples(60.0 / bpm * 4 * bars)),
          _wet(Samples(60.0 / bpm * 4 * bars)), _echo(Samples(60.0 / bpm * 4 * bars)) {}

    // Seconds per beat, not beats per minute.
    double Beat() const { return _beat; }
    size_t Frames() const { return _dry.Frames(); }

    /// Plays a part on an instrument; `reverb` is the share sent to the reverb.
    void Play(const Part& part, const Instrument& instrument, float gain, float pan, float reverb,
              float echo = 0) {
        // For each note the draws are timing, then velocity, then whatever the instrument takes.
        // The order decides which random values each note gets.
        for (const Note& n : part) {
            // Moves each note by a few milliseconds. A note on beat 0 may start slightly before
            // the loop; the wrapping mix puts that part at the end of the buffer, where it is
            // heard just before the repeat.
            double start = n.Beat * _beat + _rnd.Gauss(0.0025f);
            float vel = std::clamp(n.Vel * (1 + _rnd.Gauss(0.05f)), 0.05f, 1.0f);
            // The gate closes at 92% of the written length, which leaves a small gap between
            // repeated notes. The release rings on after it.
            Mono sound = instrument(MidiHz(n.Midi), n.Beats * _beat * 0.92, vel, _rnd);
            // The dry share drops as the reverb send rises, so a wet part moves back instead of
            // getting louder: at reverb 0.5 the dry gain is 85%.
            Mix(_dry, sound, start, gain * (1 - reverb * 0.3f), pan, true);
            if (reverb > 0) Mix(_wet, sound, start, gain * reverb, pan, true);
            if (echo > 0) Mix(_echo, sound, start, gain * echo, pan, true);
        }
    }

    /// Plays a drum on every hit of a part.
    void Drum(const Part& hits, const std::function<Mono(float, Random&)>& drum, float gain, float pan,
              float reverb) {
        // Like Play, but the pitch and length of a hit are ignored, the dry level stays whole
        // whatever the send, and nothing goes to the echo.
        for (const Note& n : hits) {
            double start = n.Beat * _beat + _rnd.Gauss(0.002f);
            float vel = std::clamp(n.Vel * (1 + _rnd.Gauss(0.06f)), 0.05f, 1.0f);
            Mono sound = drum(vel, _rnd);
            Mix(_dry, sound, start, gain, pan, true);
            if (reverb > 0) Mix(_wet, sound, start, gain * reverb, pan, true);
        }
    }

    /// Ducks the dry bus on every beat (the pumping of electronic dance music).
    void Pump(const std::function<void(Song&)>& parts, float depth) {
        // The dry bus is set aside and replaced by an empty one, so only what `parts` plays is
        // ducked; what was played before comes back untouched. The reverb and echo sends of those
        // parts are not ducked.
        Stereo saved = _dry;
        _dry = Stereo(saved.Frames());
        // The callback must play into the Song it is handed, as only this one's dry bus has been
        // swapped.
        parts(*this);
        for (size_t i = 0; i < _dry.Frames(); ++i) {
            double inBeat = std::fmod(static_cast<double>(i) / Rate, _beat);
            // With depth 0.65 the gain is 0.35 right on the beat and about 0.89 half a beat later.
            float duck = static_cast<float>(1 - depth * std::exp(-inBeat / (_beat * 0.28)));
            saved.L[i] += _dry.L[i] * duck;
            saved.R[i] += _dry.R[i] * duck;
        }
        _dry = std::move(saved);
    }

    // Mixes on a copy of the dry bus and leaves the buses as they are. The reverb and echo run in
    // loop mode, so their tails cross the seam. Mastering comes last because the level has to be
    // measured on the whole mix. `echoBeats` follows the tempo: 0.75 beats at 120 per minute is
    // 0.375 s.
    Stereo Finish(float reverb, float rms, double echoBeats = 0.75, double room = 0.82) {
        Stereo out = _dry;
        AddReverb(out, _wet, reverb, true, room);
        AddEcho(out, _echo, echoBeats * _beat, 0.38f, 0.5f, true);
        Master(out, rms, 0.89f);
        return out;
    }

private:
    double _beat;
    int _bars;
    // Shared by timing, velocity and the instruments; the seed alone makes a piece repeatable.
    Random _rnd;
    // All equally long, so one start time means the same place on each of them.
    Stereo _dry, _wet, _echo;
};

// Binds the pad's extra settings so that it fits the Instrument signature. Capturing by value
// matters, because the returned function is used after these parameters are gone.
Instrument PadOf(double attack, double cutoff) {
    return [=](double hz, double gate, float vel, Random& rnd) {
        return Pad(hz, gate, vel, rnd, attack, cutoff);
    };
}
// Sustain is a factor per trip round the string and must stay below 1 for the note to die away.
// Drive 0 skips the distortion.
Instrument StringOf(double brightness, double sustain, double drive) {
    return [=](double hz, double gate, float vel, Random& rnd) {
        return String(hz, gate, vel, rnd, brightness, sustain, drive);
    };
}
Instrument BassOf(double snap, double resonance) {
    return [=](double hz, double gate, float vel, Random& rnd) {
        return Bass(hz, gate, vel, rnd, snap, resonance);
    };
}

/// Strums a chord part: the notes of one chord a few milliseconds apart, low to high.
Part Strummed(Part chords, double beatsApart) {
    // Counts the notes already met on each beat, keyed by the beat before shifting. The keys match
    // exactly because Comp gives all notes of a chord the same value. With 0.02 beats at 100 per
    // minute, each note comes 12 ms after the one below it.
    std::map<double, int> seen;
    for (Note& n : chords)
        n.Beat += beatsApart * seen[n.Beat]++;
    return chords;
}

/// A snare roll over the last beats of a bar.
Part Roll(int bar, double fromBeat, float vel) {
    Part p;
    // Sixteenth notes up to, but not including, the next bar line; the small margin guards against
    // rounding. From beat 2 that makes 8 hits, rising from 60% to 95% of `vel`.
    for (double b = fromBeat; b < 4 - 1e-6; b += 0.25)
        p.push_back(
            {4.0 * bar + b, 0.25, 0, vel * static_cast<float>(0.6 + 0.4 * (b - fromBeat) / (4 - fromBeat))});
    return p;
}

// --- the pieces -----------------------------------------------------------------------------

/// The main menu: bright pop, a hook a player hums along to.
Stereo MenuTheme() {
    // Must match the number of entries in the harmony: 4 bars of intro, 8 of verse and 8 of
    // chorus. The start beats 16 and 48 of the melodies and the later fromBar of 12 follow from
    // the same layout.
    const int bars = 20;
    Harmony h({"C",  "G", "Am", "F",                           // intro
               "C",  "G", "Am", "F", "C",  "G", "F",    "G",   // verse
               "Am", "F", "C",  "G", "Am", "F", "Dm G", "C"}); // chorus
    Song s(118, bars, 101);
    // Each line of the text is one bar and adds up to 4 beats.
    Part verse = Melody("E5:.5 G5:.5 r:.5 G5:.5 A5:.5 G5:.5 E5:1 "
                        "D5:.5 D5:.5 r:.5 D5:.5 E5:.5 D5:.5 B4:1 "
                        "C5:.5 E5:.5 r:.5 E5:.5 G5:.5 E5:.5 A5:1 "
                        "A5:1.5 G5:.5 F5:1 E5:1 "
                        "E5:.5 G5:.5 r:.5 G5:.5 C6:1 B5:.5 A5:.5 "
                        "B5:.5 G5:.5 r:.5 D5:.5 G5:1 A5:.5 B5:.5 "
                        "C6:1.5 A5:.5 F5:1 A5:1 "
                        "G5:3 r:1",
                        16);
    Part chorus = Melody("A5:1 C6:.5 B5:.5 A5:1 E5:1 "
                         "F5:1 A5:.5 G5:.5 F5:1 C5:1 "
                         "E5:1 G5:.5 F5:.5 E5:1 C5:1 "
                         "D5:1.5 E5:.5 G5:2 "
                         "A5:1 C6:.5 B5:.5 A5:1 E6:1 "
                         "D6:1 C6:.5 A5:.5 F5:1 A5:1 "
                         "D6:1 C6:1 B5:1 D6:1 "
                         "C6:3 r:1",
                         48, 0.9f);
    Part intro;
    for (int bar = 0; bar < 4; ++bar) {
        // No previous chord is passed, so each bar is voiced afresh around the middle of the
        // range.
        auto v = Voicing(h.At(4.0 * bar).Harmonic, 72, 88, {});
        // Eight eighth notes walk through the three tones as 0 1 2 0 1 2 0 1, with the last four
        // an octave higher.
        for (int i = 0; i < 8; ++i)
            intro.push_back({4.0 * bar + 0.5 * i, 0.5,
                             v[static_cast<size_t>(i % 3 == 0 ? 0 : i % 3)] + (i >= 4 ? 12 : 0), 0.5f});
    }
    s.Play(Joined({verse, chorus}), Lead, 0.42f, 0.05f, 0.3f, 0.12f);
    s.Play(Shifted(chorus, 12, 0.5f), Glock, 0.25f, 0.3f, 0.4f);
    s.Play(intro, Glock, 0.3f, -0.25f, 0.4f, 0.2f);
    s.Play(Comp(h, bars, {{0, 1.5}, {1.5, 1}, {2.5, 0.5}, {3, 1}}, 57, 74, 0.55f), ElectricPiano, 0.32f,
           -0.2f, 0.25f);
    // The pad enters at bar 12, with the chorus, to lift it over the verse.
    s.Play(Comp(h, bars, {{0, 4}}, 55, 72, 0.6f, 12), PadOf(0.3, 1600), 0.22f, 0.2f, 0.5f);
    s.Play(BassLine(h, bars,
                    {{0, .5, 0},
                     {.5, .5, 0},
                     {1, .5, 12},
                     {1.5, .5, 0},
                     {2, .5, 0},
                     {2.5, .5, 7},
                     {3, .5, 12},
                     {3.5, .5, 7}},
                    36, 0.8f),
           BassOf(900, 1.0), 0.55f, 0, 0);
    // The lambda is needed because a function passed by name loses its default arguments. Crash
    // takes just a velocity and a generator, so it can be passed directly.
    s.Drum(
        Hits(bars, {{0, 1}, {2, 0.9f}, {2.5, 0.6f}}), [](float v, Random& r) { return Kick(v, r); }, 0.75f, 0,
        0.05f);
    s.Drum(
        Hits(bars, {{1, 0.9f}, {3, 0.95f}}), [](float v, Random& r) { return Snare(v, r); }, 0.4f, 0.05f,
        0.25f);
    s.Drum(
        Hits(bars, {{0, .7f}, {.5, .45f}, {1, .65f}, {1.5, .45f}, {2, .7f}, {2.5, .45f}, {3, .65f}}),
        [](float v, Random& r) { return Hat(v, r, false); }, 0.22f, 0.35f, 0.1f);
    s.Drum(
        Hits(bars, {{3.5, .6f}}), [](float v, Random& r) { return Hat(v, r, true); }, 0.18f, 0.35f, 0.1f);
    // Crashes mark the starts of the intro, verse and chorus.
    s.Drum(Part{{0, .25, 0, 1}, {16, .25, 0, 0.9f}, {48, .25, 0, 1}}, Crash, 0.2f, -0.3f, 0.3f);
    // The roll fills the last two beats of the final bar and so leads back into the loop's start.
    s.Drum(
        Roll(bars - 1, 2, 0.7f), [](float v, Random& r) { return Snare(v, r, 0.08); }, 0.3f, 0.05f, 0.2f);
    return s.Finish(0.35f, 0.16f);
}

/// The second menu piece: laid-back funk with a flute.
Stereo MenuFunk() {
    const int bars = 16;
    Harmony h({"Fmaj7", "Dm7", "Gm7", "C7", "Fmaj7", "Dm7", "Bbmaj7", "C7", "Bbmaj7", "C7", "Am7", "Dm7",
               "Gm7", "C7", "Fmaj7", "C7"});
    Song s(104, bars, 202);
    Part tune = Melody("r:.5 A5:.5 C6:.5 A5:.5 G5:1 F5:1 "
                       "r:.5 F5:.5 A5:.5 F5:.5 E5:1 D5:1 "
                       "r:.5 D5:.5 F5:.5 A5:.5 Bb5:1 A5:.5 G5:.5 "
                       "E5:2 C5:1 r:1 "
                       "r:.5 A5:.5 C6:.5 A5:.5 G5:.5 A5:.5 F5:1 "
                       "r:.5 D6:.5 C6:.5 A5:.5 F5:1 D5:1 "
                       "D5:.5 F5:.5 A5:.5 D6:.5 C6:1 Bb5:.5 A5:.5 "
                       "G5:2 r:2 "
                       "F5:1 D6:1 C6:.5 Bb5:.5 A5:1 "
                       "G5:1 E6:1 D6:.5 C6:.5 Bb5:1 "
                       "A5:1 C6:1 E6:1 C6:1 "
                       "D6:2 A5:2 "
                       "Bb5:.5 A5:.5 G5:.5 F5:.5 G5:1 D6:1 "
                       "C6:1.5 Bb5:.5 G5:1 E5:1 "
                       "F5:1 A5:1 C6:1 E6:1 "
                       "D6:.5 C6:.5 A5:.5 G5:.5 E5:2");
    s.Play(tune, Flute, 0.5f, 0.1f, 0.35f, 0.15f);
    s.Play(Comp(h, bars, {{0, .25}, {.75, .5}, {1.5, .25}, {2.5, .5}, {3.25, .5}}, 58, 76, 0.5f),
           ElectricPiano, 0.34f, -0.25f, 0.25f);
    // The pad joins at bar 8, the second half, where the second crash at beat 32 also falls.
    s.Play(Comp(h, bars, {{0, 4}}, 53, 70, 0.5f, 8), PadOf(0.4, 1300), 0.2f, 0.25f, 0.5f);
    s.Play(BassLine(h, bars,
                    {{0, .5, 0},
                     {.75, .25, 12},
                     {1.5, .5, 0},
                     {2.25, .25, 10},
                     {2.5, .5, 0},
                     {3, .25, 12},
                     {3.5, .5, 7}},
                    33, 0.85f),
           BassOf(1500, 1.3), 0.55f, 0, 0);
    s.Drum(
        Hits(bars, {{0, 1}, {.75, 0.6f}, {2.5, 0.85f}}), [](float v, Random& r) { return Kick(v, r); }, 0.7f,
        0, 0.05f);
    s.Drum(
        Hits(bars, {{1, 0.9f}, {3, 0.95f}, {1.75, 0.25f}, {3.25, 0.2f}}),
        [](float v, Random& r) { return Snare(v, r); }, 0.4f, 0.05f, 0.2f);
    Part hats;
    // One bar of sixteenths: 0.5 on the beat, 0.7 halfway between beats and 0.3 on the rest, so
    // the accent falls off the beat.
    for (int i = 0; i < 16; ++i)
        hats.push_back({0.25 * i, .25, 0, i % 4 == 2 ? 0.7f : (i % 2 ? 0.3f : 0.5f)});
    Part allHats;
    // Each note is taken by value, so the one-bar pattern stays unshifted for the next bar.
    for (int bar = 0; bar < bars; ++bar)
        for (Note n : hats)
            n.Beat += 4 * bar, allHats.push_back(n);
    s.Drum(
        allHats, [](float v, Random& r) { return Hat(v, r, false); }, 0.2f, 0.3f, 0.05f);
    s.Drum(Part{{0, .25, 0, 0.8f}, {32, .25, 0, 0.8f}}, Crash, 0.16f, -0.3f, 0.3f);
    return s.Finish(0.3f, 0.15f);
}

/// The tournament: a brass fanfare over timpani and strings.
Stereo TournamentAnthem() {
    const int bars = 16;
    // The last bar splits into D and A; the A pulls back to the D that opens the loop.
    Harmony h({"D", "A", "Bm", "G", "D", "A", "G", "A", "G", "A", "F#m", "Bm", "G", "A", "D", "D A"});
    Song s(120, bars, 303);
    Part tune = Melody("D5:1 A4:.5 D5:.5 F#5:1 A5:1 "
                       "A5:1.5 G5:.5 F#5:1 E5:1 "
                       "F#5:1 D5:.5 F#5:.5 B5:1 A5:1 "
                       "G5:2 F#5:1 E5:1 "
                       "D5:1 A4:.5 D5:.5 F#5:1 A5:1 "
                       "C#6:1.5 B5:.5 A5:1 E5:1 "
                       "B5:1 A5:.5 G5:.5 F#5:1 E5:1 "
                       "E5:3 r:1 "
                       "B5:1.5 A5:.5 G5:1 D5:1 "
                       "C#6:1.5 B5:.5 A5:1 E5:1 "
                       "A5:1 F#5:1 C#6:1 A5:1 "
                       "D6:2 B5:2 "
                       "G5:1 B5:1 D6:1 B5:1 "
                       "A5:1 C#6:1 E6:1 C#6:1 "
                       "D6:2 A5:1 F#5:1 "
                       "D5:2 r:1 A4:1",
                       0, 0.9f);
    s.Play(tune, Brass, 0.45f, 0.1f, 0.35f);
    s.Play(Shifted(tune, -12, 0.7f), Brass, 0.25f, -0.15f, 0.35f);
    // Halves the list by number of notes, not by time. Of 59 notes the first 29 are skipped, so
    // the bells enter on beat 26, the third beat of the seventh bar. The notes keep their beats,
    // so they stay in step with the brass.
    s.Play(Shifted(Part(tune.begin() + static_cast<long>(tune.size() / 2), tune.end()), 12, 0.45f), Glock,
           0.22f, 0.35f, 0.4f);
    s.Play(Comp(h, bars, {{0, 4}}, 55, 74, 0.7f), PadOf(0.45, 2200), 0.3f, 0, 0.6f);
    s.Play(Comp(h, bars, {{0, .75}, {1.5, .5}, {2.5, .5}, {3, 1}}, 60, 76, 0.55f), Brass, 0.2f, -0.35f,
           0.35f);
    s.Play(BassLine(h, bars, {{0, 1, 0}, {1, 1, 0}, {2, 1, 7}, {3, 1, 12}}, 38, 0.8f), BassOf(600, 0.8), 0.5f,
           0, 0.05f);
    // Built from the bass line, so the drums are tuned to each chord's root and fifth.
    Part timpani = BassLine(h, bars, {{0, 1, 0}, {2.5, 0.5, 7}}, 38, 0.9f);
    // Drum passes no pitch on, so each note gets its own call with its frequency bound into the
    // lambda.
    for (const Note& n : timpani) {
        double hz = MidiHz(n.Midi);
        s.Drum(
            Part{n}, [hz](float v, Random& r) { return Tom(hz, v, r, 0.7); }, 0.5f, -0.1f, 0.3f);
    }
    s.Drum(
        Hits(bars, {{0, 1}, {2, 0.9f}}), [](float v, Random& r) { return Kick(v, r, 0.7); }, 0.6f, 0, 0.1f);
    s.Drum(
        Hits(bars, {{1, 0.9f}, {3, 0.95f}}), [](float v, Random& r) { return Snare(v, r, 0.15); }, 0.4f, 0.1f,
        0.3f);
    s.Drum(
        Joined({Roll(7, 2, 0.6f), Roll(15, 1, 0.7f)}), [](float v, Random& r) { return Snare(v, r, 0.07); },
        0.3f, 0.1f, 0.25f);
    s.Drum(
        Hits(bars, {{.5, .35f}, {1.5, .35f}, {2.5, .35f}, {3.5, .35f}}),
        [](float v, Random& r) { return Hat(v, r, false); }, 0.18f, 0.3f, 0.1f);
    s.Drum(Part{{0, .25, 0, 1}, {16, .25, 0, 0.8f}, {32, .25, 0, 1}, {48, .25, 0, 0.8f}}, Crash, 0.2f, -0.3f,
           0.35f);
    return s.Finish(0.4f, 0.16f);
}

/// The ordinary pitch: driving stadium rock.
Stereo RegularPitch() {
    const int bars = 16;
    Harmony h({"G", "Em", "C", "D", "G", "Em", "C", "D", "C", "D", "Em", "C", "G", "D", "C", "D"});
    Song s(124, bars, 404);
    Part tune = Melody("B4:1 D5:.5 D5:.5 D5:1 B4:1 "
                       "E5:1 D5:.5 B4:.5 G4:2 "
                       "C5:1 E5:.5 E5:.5 E5:1 G5:1 "
                       "F#5:1.5 E5:.5 D5:2 "
                       "B4:1 D5:.5 D5:.5 D5:1 B4:1 "
                       "E5:1 G5:.5 E5:.5 B5:2 "
                       "A5:1 G5:.5 E5:.5 C5:1 E5:1 "
                       "D5:3 r:1 "
                       "E5:.5 E5:.5 G5:1 E5:.5 E5:.5 C6:1 "
                       "D6:1.5 C6:.5 B5:1 A5:1 "
                       "B5:.5 B5:.5 G5:1 B5:.5 B5:.5 E6:1 "
                       "C6:1.5 B5:.5 A5:1 G5:1 "
                       "G5:.5 A5:.5 B5:1 D6:1 B5:1 "
                       "A5:.5 B5:.5 C6:1 A5:1 F#5:1 "
                       "G5:1 E5:1 C6:1 A5:1 "
                       "D6:2 F#5:1 A5:1",
                       0, 0.9f);
    s.Play(tune, Lead, 0.4f, 0.05f, 0.3f, 0.1f);
    // Power chords, chugged in eighths: root, fifth and octave on an overdriven string.
    Part power;
    for (int bar = 0; bar < bars; ++bar)
        for (int i = 0; i < 8; ++i) {
            double at = 4.0 * bar + 0.5 * i;
            int root = h.At(at).Harmonic.Root;
            // The root folded into 40..51, the same way BassLine does it.
            double low = 40 + ((root - 40) % 12 + 12) % 12;
            // The upper notes come slightly late, the octave by 0.018 beats or about 9 ms, like a
            // pick crossing the strings. Downbeats of each pair of eighths are louder.
            for (double step : {0.0, 7.0, 12.0})
                power.push_back({at + step * 0.0015, 0.42, low + step, i % 2 ? 0.6f : 0.8f});
        }
    s.Play(power, StringOf(0.9, 0.985, 6), 0.13f, -0.4f, 0.1f);
    // The same part played again on the other side. Timing, velocity and string noise are drawn
    // anew, so the two takes differ and sound wide; a copy of the first would only sound louder.
    s.Play(power, StringOf(0.9, 0.985, 6), 0.13f, 0.4f, 0.1f);
    s.Play(Comp(h, bars, {{0, 4}}, 55, 72, 0.5f, 8), Organ, 0.18f, 0.2f, 0.4f);
    s.Play(BassLine(h, bars,
                    {{0, .5, 0},
                     {.5, .5, 0},
                     {1, .5, 0},
                     {1.5, .5, 0},
                     {2, .5, 0},
                     {2.5, .5, 0},
                     {3, .5, 0},
                     {3.5, .5, 7}},
                    31, 0.85f),
           BassOf(700, 0.9), 0.55f, 0, 0);
    s.Drum(
        Hits(bars, {{0, 1}, {1.5, 0.7f}, {2, 0.95f}}), [](float v, Random& r) { return Kick(v, r); }, 0.75f,
        0, 0.05f);
    s.Drum(
        Hits(bars, {{1, 0.95f}, {3, 1}}), [](float v, Random& r) { return Snare(v, r, 0.16); }, 0.45f, 0,
        0.35f);
    // Claps double the snare from bar 8 on, where the organ also enters.
    s.Drum(Hits(bars, {{1, 0.8f}, {3, 0.8f}}, 8), Clap, 0.2f, 0.1f, 0.3f);
    s.Drum(
        Hits(bars, {{0, .6f}, {.5, .6f}, {1, .6f}, {1.5, .6f}, {2, .6f}, {2.5, .6f}, {3, .6f}, {3.5, .6f}}),
        [](float v, Random& r) { return Hat(v, r, true); }, 0.12f, 0.3f, 0.1f);
    s.Drum(Part{{0, .25, 0, 1}, {32, .25, 0, 1}}, Crash, 0.22f, -0.3f, 0.3f);
    s.Drum(
        Roll(bars - 1, 3, 0.8f), [](float v, Random& r) { return Snare(v, r, 0.08); }, 0.3f, 0, 0.2f);
    return s.Finish(0.3f, 0.17f);
}

/// The sand pitch: a beach samba with nylon guitar and marimba.
Stereo SandPitch() {
    const int bars = 16;
    Harmony h({"Am", "Dm", "G", "C", "F", "Dm", "E7", "Am", "Dm", "G", "C", "F", "Dm", "E7", "Am", "E7"});
    Song s(100, bars, 505);
    Part tune = Melody("A5:.75 E5:.75 A5:.5 C6:1 B5:1 "
                       "A5:.75 F5:.75 A5:.5 D6:1 C6:1 "
                       "B5:.75 G5:.75 B5:.5 D6:1 B5:1 "
                       "C6:2 G5:1 E5:1 "
                       "A5:.75 F5:.75 A5:.5 C6:1 A5:1 "
                       "F5:.75 D5:.75 F5:.5 A5:1 F5:1 "
                       "G#5:.75 E5:.75 G#5:.5 B5:1 D6:1 "
                       "C6:1 B5:1 A5:2 "
                       "D6:.5 C6:.5 A5:1 F5:.5 A5:.5 D6:1 "
                       "B5:.5 A5:.5 G5:1 D5:.5 G5:.5 B5:1 "
                       "C6:.5 B5:.5 C6:.5 E6:.5 G5:2 "
                       "A5:.5 G5:.5 F5:.5 A5:.5 C6:2 "
                       "D6:.75 C6:.75 A5:.5 F5:1 A5:1 "
                       "G#5:.75 B5:.75 D6:.5 E6:2 "
                       "C6:.5 B5:.5 A5:.5 E5:.5 A5:2 "
                       "B5:1 G#5:1 E5:1 r:1",
                       0, 0.85f);
    s.Play(tune, Marimba, 0.5f, 0.15f, 0.3f);
    s.Play(Shifted(tune, -12, 0.5f), Flute, 0.16f, -0.2f, 0.4f);
    // Nylon guitar: the thumb on the root, the fingers on syncopated chords.
    Part guitar =
        Strummed(Comp(h, bars, {{.5, .5}, {1.5, .75}, {2.5, .5}, {3.25, .75}}, 55, 69, 0.55f), 0.02);
    s.Play(guitar, StringOf(0.35, 0.996, 0), 0.4f, -0.3f, 0.25f);
    // This line and the next play one pattern an octave apart, from 40 and from 28: the string
    // gives the attack and the synthesized bass the depth. A change to one pattern belongs in
    // both.
    s.Play(BassLine(h, bars, {{0, 1.5, 0}, {1.5, .5, 7}, {2, 1.5, 0}, {3.5, .5, 7}}, 40, 0.7f),
           StringOf(0.3, 0.997, 0), 0.45f, -0.1f, 0.15f);
    s.Play(BassLine(h, bars, {{0, 1.5, 0}, {1.5, .5, 7}, {2, 1.5, 0}, {3.5, .5, 7}}, 28, 0.7f),
           BassOf(300, 0.7), 0.4f, 0, 0);
    s.Play(Comp(h, bars, {{0, 4}}, 57, 72, 0.4f, 8), PadOf(0.5, 1200), 0.16f, 0.3f, 0.5f);
    // Samba percussion: the surdo, shakers, the clave and congas.
    s.Drum(
        Hits(bars, {{0, .5f}, {1, 1}, {2, .5f}, {3, 1}}),
        [](float v, Random& r) { return Tom(58, v, r, v > 0.7f ? 0.45 : 0.12); }, 0.6f, 0, 0.1f);
    Part shakes;
    // The sixteenths between the eighths are the louder ones, which gives the swaying feel.
    for (int i = 0; i < 16 * bars; ++i)
        shakes.push_back({0.25 * i, .25, 0, i % 2 ? 0.75f : 0.45f});
    s.Drum(shakes, Shaker, 0.22f, 0.35f, 0.1f);
    Part clave;
    // The pattern spans two bars, so offsets of 4 and more fall in the second. It needs an even
    // number of bars; with an odd one the last hits would wrap onto the first bar.
    for (int bar = 0; bar < bars; bar += 2)
        for (double b : {0.0, 1.5, 3.0, 5.0, 6.0})
            clave.push_back({4.0 * bar + b, .25, 0, 0.8f});
    s.Drum(clave, Clave, 0.2f, -0.4f, 0.3f);
    s.Drum(
        Hits(bars, {{1.5, .7f}, {1.75, .5f}, {3.5, .8f}}),
        [](float v, Random& r) { return Tom(240, v, r, 0.15); }, 0.25f, 0.45f, 0.2f);
    s.Drum(
        Hits(bars, {{0, 0.9f}, {2, 0.8f}}), [](float v, Random& r) { return Kick(v, r, 0.6); }, 0.45f, 0, 0);
    return s.Finish(0.35f, 0.15f);
}

/// The mud pitch: a heavy, swampy twelve-bar blues with harmonica.
Stereo MudPitch() {
    const int bars = 12;
    Harmony h({"E7", "E7", "E7", "E7", "A7", "A7", "E7", "E7", "B7", "A7", "E7", "B7"});
    Song s(92, bars, 606);
    Part tune = Melody("r:1 B4:.5 D5:.5 E5:1 D5:.5 B4:.5 "
                       "G4:.5 A4:.5 B4:2 r:1 "
                       "r:1 E5:.5 G5:.5 A5:1 G5:.5 E5:.5 "
                       "D5:1 B4:1 E5:2 "
                       "r:1 A4:.5 C#5:.5 E5:1 G5:1 "
                       "A5:1.5 G5:.5 E5:2 "
                       "r:1 G5:.5 E5:.5 D5:1 B4:1 "
                       "E5:3 r:1 "
                       "B5:1 A5:.5 F#5:.5 D#5:1 B4:1 "
                       "C#5:1 E5:.5 G5:.5 A5:2 "
                       "G5:.5 E5:.5 D5:.5 B4:.5 E5:2 "
                       "D#5:1 F#5:1 A5:1 B5:1",
                       0, 0.85f);
    s.Play(tune, Harmonica, 0.5f, 0.1f, 0.3f);
    // The riff on each chord's root: root, root, minor third, root, fourth, root, flat fifth, fourth.
    Part riff;
    const int steps[] = {0, 0, 3, 0, 5, 0, 6, 5};
    for (int bar = 0; bar < bars; ++bar)
        for (int i = 0; i < 8; ++i) {
            double at = 4.0 * bar + 0.5 * i;
            int root = h.At(at).Harmonic.Root;
            double low = 40 + ((root - 40) % 12 + 12) % 12;
            // For E7 the root folds to 40, so the bar runs 40 40 43 40 45 40 46 45.
            riff.push_back({at, 0.45, low + steps[i], i % 2 ? 0.65f : 0.85f});
            // On the beat a fifth is added just after the lower note, so the riff alternates
            // between two-note chords and single notes.
            if (i % 2 == 0) riff.push_back({at + 0.003, 0.45, low + steps[i] + 7, 0.5f});
        }
    s.Play(riff, StringOf(0.8, 0.99, 8), 0.16f, -0.35f, 0.15f);
    s.Play(Shifted(riff, 0, 0.9f), StringOf(0.8, 0.99, 8), 0.14f, 0.35f, 0.15f);
    // The bass follows the whole riff an octave down, added fifths included.
    s.Play(Shifted(riff, -12, 1), BassOf(500, 0.9), 0.45f, 0, 0);
    s.Play(Comp(h, bars, {{1, .5}, {3, .5}}, 55, 72, 0.6f), Organ, 0.22f, 0.15f, 0.35f);
    s.Drum(
        Hits(bars, {{0, 1}, {1.5, 0.6f}, {2.5, 0.8f}}), [](float v, Random& r) { return Kick(v, r, 0.8); },
        0.8f, 0, 0.05f);
    s.Drum(
        Hits(bars, {{1, 1}, {3, 1}, {3.75, 0.25f}}), [](float v, Random& r) { return Snare(v, r, 0.2); },
        0.45f, 0, 0.4f);
    s.Drum(Hits(bars,
                {{0, .7f}, {.5, .45f}, {1, .7f}, {1.5, .45f}, {2, .7f}, {2.5, .45f}, {3, .7f}, {3.5, .45f}}),
           Ride, 0.15f, 0.3f, 0.2f);
    s.Drum(Part{{0, .25, 0, 0.9f}}, Crash, 0.2f, -0.3f, 0.3f);
    // The smaller room value lowers the reverb's feedback from about 0.93 to 0.90, so its tail is
    // shorter than in the other pieces.
    return s.Finish(0.35f, 0.16f, 0.75, 0.7);
}

/// The neon pitch: pumping synthwave with a seven-saw lead and an arpeggiator.
Stereo NeonPitch() {
    const int bars = 16;
    Harmony h({"Am", "F", "C", "G", "Am", "F", "C", "G", "Dm", "F", "Am", "G", "Dm", "F", "E", "E"});
    Song s(120, bars, 707);
    Part tune = Melody("E5:1 A5:1 C6:.5 B5:.5 A5:1 "
                       "C6:1.5 A5:.5 F5:2 "
                       "G5:1 C6:1 E6:.5 D6:.5 C6:1 "
                       "D6:1.5 B5:.5 G5:2 "
                       "E5:1 A5:1 C6:.5 B5:.5 A5:1 "
                       "C6:1 F6:1 E6:.5 D6:.5 C6:1 "
                       "E6:1 D6:.5 C6:.5 G5:1 E5:1 "
                       "D5:.5 G5:.5 B5:1 D6:2 "
                       "F6:2 E6:1 D6:1 "
                       "C6:2 A5:1 C6:1 "
                       "E6:2 D6:1 C6:1 "
                       "B5:2 G5:1 B5:1 "
                       "D6:1 F6:1 A6:1 F6:1 "
                       "E6:1 C6:1 A5:1 C6:1 "
                       "B5:1 G#5:1 E5:1 G#5:1 "
                       "B5:2 r:2",
                       0, 0.85f);
    // Played outside Pump, so the lead keeps its level while the chords and bass duck around it.
    s.Play(Shifted(tune, -12), SuperSaw, 0.4f, 0, 0.3f, 0.25f);
    s.Pump(
        [&](Song& song) {
            // `song` is the same object as `s`, but its dry bus is an empty one for the length of
            // this callback.
            song.Play(Comp(h, bars, {{0, 4}}, 57, 76, 0.7f), PadOf(0.05, 2600), 0.3f, 0, 0.3f);
            Part arp;
            std::vector<double> previous;
            for (int bar = 0; bar < bars; ++bar) {
                // Unlike the menu's intro, each bar starts from the last voicing, so the arpeggio
                // moves smoothly between chords.
                auto v = Voicing(h.At(4.0 * bar).Harmonic, 64, 80, previous);
                previous = v;
                const int order[] = {0, 1, 2, 1};
                // Goes up and down as 0 1 2 1 on sixteenths, an octave higher in the second half
                // of the bar. The indices need chords of at least three tones.
                for (int i = 0; i < 16; ++i)
                    arp.push_back({4.0 * bar + 0.25 * i, 0.25,
                                   v[static_cast<size_t>(order[i % 4])] + (i >= 8 ? 12 : 0),
                                   i % 4 == 0 ? 0.8f : 0.55f});
            }
            song.Play(arp, Pluck, 0.2f, 0.3f, 0.2f, 0.2f);
            // After a short root on the first beat, the octaves fall between the beats, where the
            // ducking has mostly let go.
            song.Play(BassLine(h, bars,
                               {{0, .25, 0}, {.5, .5, 12}, {1.5, .5, 12}, {2.5, .5, 12}, {3.5, .5, 12}}, 33,
                               0.85f),
                      BassOf(1400, 1.6), 0.5f, 0, 0);
        },
        0.65f);
    // A kick on each beat, matching the beats on which Pump ducks.
    s.Drum(
        Hits(bars, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}), [](float v, Random& r) { return Kick(v, r, 1.2); },
        0.75f, 0, 0.05f);
    s.Drum(Hits(bars, {{1, 0.9f}, {3, 0.9f}}), Clap, 0.3f, 0, 0.35f);
    s.Drum(
        Hits(bars, {{.5, .7f}, {1.5, .7f}, {2.5, .7f}, {3.5, .7f}}),
        [](float v, Random& r) { return Hat(v, r, true); }, 0.14f, 0.3f, 0.1f);
    s.Drum(
        Hits(bars, {{.25, .3f},
                    {.75, .3f},
                    {1.25, .3f},
                    {1.75, .3f},
                    {2.25, .3f},
                    {2.75, .3f},
                    {3.25, .3f},
                    {3.75, .3f}}),
        [](float v, Random& r) { return Hat(v, r, false); }, 0.14f, -0.3f, 0.05f);
    s.Drum(Part{{0, .25, 0, 1}, {32, .25, 0, 1}}, Crash, 0.2f, -0.3f, 0.3f);
    return s.Finish(0.3f, 0.16f, 0.75);
}

} // namespace

// Each piece builds its own Song with its own seed, so a change to one leaves the sound of the
// others as it was. The flag marks all of them as loops.
std::vector<NamedSound> MakeMusic() {
    std::vector<NamedSound> pieces;
    pieces.push_back({"Menu", MenuTheme(), true});
    pieces.push_back({"Menu2", MenuFunk(), true});
    pieces.push_back({"Tournament", TournamentAnthem(), true});
    pieces.push_back({"Regular", RegularPitch(), true});
    pieces.push_back({"Sand", SandPitch(), true});
    pieces.push_back({"Mud", MudPitch(), true});
    pieces.push_back({"Neon", NeonPitch(), true});
    return pieces;
}

} // namespace Synth
