#include "Effects.h"

namespace Synth {

namespace {

using Kind = Biquad::Kind;

/// One decaying sine mode of a struck body.
struct Mode {
    double Hz;
    double Decay; // seconds
    float Amp;
};

/// A struck body: damped modes plus a short burst of filtered noise for the contact itself.
Mono Strike(const std::vector<Mode>& modes, double length, double clickSeconds, double clickHz,
            float clickAmp, unsigned seed) {
    Mono out(Samples(length));
    Random rnd(seed);
    for (const Mode& m : modes) {
        double phase = rnd.Uniform(0, 1);
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / Rate;
            double attack = std::min(1.0, t / 0.0006);
            out[i] += m.Amp * static_cast<float>(attack * std::exp(-t / m.Decay) *
                                                 std::sin(TwoPi * (m.Hz * t + phase)));
        }
    }
    Biquad band(Kind::BandPass, clickHz, 0.9);
    const size_t clickLength = Samples(clickSeconds);
    for (size_t i = 0; i < clickLength && i < out.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        out[i] +=
            clickAmp * band.Process(rnd.Uniform()) * static_cast<float>(std::exp(-t / (clickSeconds / 3)));
    }
    FadeTail(out, 0.01);
    return out;
}

Stereo FromMono(const Mono& m) {
    Stereo s(m.size());
    s.L = m;
    s.R = m;
    return s;
}

/// A referee's pea whistle: a tone near 3 kHz that the rolling pea chops into a rapid trill,
/// with breath noise around the tone. `blasts` are (start, length) in seconds.
Mono PeaWhistle(const std::vector<std::pair<double, double>>& blasts, unsigned seed) {
    double end = 0;
    for (auto [start, length] : blasts)
        end = std::max(end, start + length + 0.15);
    Mono out(Samples(end));
    Random rnd(seed);
    for (auto [start, length] : blasts) {
        Biquad breath(Kind::BandPass, 3000, 5);
        Biquad hiss(Kind::HighPass, 5000, 0.7);
        double phase = 0, trillPhase = rnd.Uniform(0, 1), wobble = 0;
        const double f0 = 2950 + rnd.Uniform(-60, 60);
        const size_t n = Samples(length + 0.12);
        for (size_t i = 0; i < n; ++i) {
            double t = static_cast<double>(i) / Rate;
            // Breath pressure: a quick, slightly overshooting attack and a short release.
            double pressure =
                t < 0.025 ? t / 0.025 * 1.15 : (t < 0.07 ? 1.15 - (t - 0.025) / 0.045 * 0.15 : 1.0);
            if (t > length) pressure *= std::exp(-(t - length) / 0.025);
            pressure *= 1 + 0.04 * std::sin(TwoPi * 2.3 * t);
            // The pea: a trill near 30 Hz that speeds up with the pressure, slightly irregular.
            wobble += rnd.Gauss(0.02f) - wobble * 0.001;
            double trillRate = 26 + 8 * std::min(1.0, pressure) + wobble;
            trillPhase += trillRate / Rate;
            double pea = 0.5 + 0.5 * std::sin(TwoPi * trillPhase);
            double blocked = pea * pea;
            double hz = f0 * (1 + 0.02 * std::min(1.0, pressure)) * (1 - 0.06 * blocked);
            phase += hz / Rate;
            double tone = std::sin(TwoPi * phase) + 0.16 * std::sin(2 * TwoPi * phase) +
                          0.05 * std::sin(3 * TwoPi * phase);
            breath.Set(Kind::BandPass, hz, 6);
            float noise = rnd.Uniform();
            double am = 1 - 0.7 * blocked;
            double v =
                pressure * (am * (0.8 * tone + 2.2 * breath.Process(noise)) + 0.06 * hiss.Process(noise));
            size_t k = Samples(start) + i;
            if (k < out.size()) out[k] += static_cast<float>(v);
        }
    }
    return out;
}

struct Vowel {
    double F1, F2, F3;
};
constexpr Vowel Ah{800, 1200, 2600}, Oh{500, 850, 2500}, Eh{600, 1800, 2600}, Ee{320, 2300, 3000},
    Oo{350, 700, 2400};

/// One voice: a buzzing glottal source through three formant filters.
Mono Voice(Random& rnd, double length, double hz, Vowel vowel, double glide, double syllables) {
    Mono out(Samples(length));
    Osc glottis(rnd.Uniform(0, 1));
    const double spread = 1 + rnd.Uniform(-0.12f, 0.12f);
    Biquad f1(Kind::BandPass, vowel.F1 * spread, 5), f2(Kind::BandPass, vowel.F2 * spread, 6),
        f3(Kind::BandPass, vowel.F3 * spread, 7);
    Biquad air(Kind::HighPass, 150, 0.7);
    const double vibratoRate = 4.5 + rnd.Uniform(0, 2.5), vibratoDepth = 0.012 + rnd.Uniform(0, 0.015f);
    double syllablePhase = rnd.Uniform(0, 1), syllableRate = syllables * (1 + rnd.Uniform(-0.3f, 0.3f));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double pitch = hz * (1 + glide * std::min(1.0, t / 0.5)) *
                       (1 + vibratoDepth * std::sin(TwoPi * vibratoRate * t));
        float source = glottis.Saw(pitch) + 0.3f * rnd.Uniform();
        float v = f1.Process(source) + 0.6f * f2.Process(source) + 0.25f * f3.Process(source);
        double gate = 1;
        if (syllables > 0) {
            syllablePhase += syllableRate / Rate;
            double s = 0.5 + 0.5 * std::sin(TwoPi * syllablePhase);
            gate = 0.15 + 0.85 * s * s;
        }
        out[i] = air.Process(v) * static_cast<float>(gate);
    }
    return out;
}

/// A crowd: many voices and the noise of the mass. `level(t)` shapes the whole.
template <class Level>
Stereo Crowd(double length, int voices, const std::vector<Vowel>& vowels, double maxOnset, double glide,
             double syllables, Level level, unsigned seed, bool loop) {
    Stereo out(Samples(length));
    Random rnd(seed);
    for (int v = 0; v < voices; ++v) {
        bool high = rnd.Uniform(0, 1) < 0.35f;
        double hz = high ? rnd.Uniform(230, 420) : rnd.Uniform(105, 220);
        double onset =
            loop ? rnd.Uniform(0, static_cast<float>(length)) : rnd.Uniform(0, static_cast<float>(maxOnset));
        double voiceLength = loop ? rnd.Uniform(1.2f, 3.5f) : length - onset;
        Mono voice = Voice(rnd, voiceLength, hz,
                           vowels[static_cast<size_t>(rnd.Int(0, static_cast<int>(vowels.size()) - 1))],
                           glide * rnd.Uniform(0.3f, 1.2f), syllables);
        const double rise = loop ? 0.25 : 0.12 + rnd.Uniform(0, 0.15f);
        const double fall = loop ? 0.4 : 0.8;
        for (size_t i = 0; i < voice.size(); ++i) {
            double t = static_cast<double>(i) / Rate;
            double env = std::min(1.0, t / rise) * std::min(1.0, (voiceLength - t) / fall);
            if (!loop) env *= level(onset + t);
            voice[i] *= static_cast<float>(std::max(0.0, env));
        }
        Mix(out, voice, onset, 0.08f * rnd.Uniform(0.6f, 1.2f), rnd.Uniform(-0.8f, 0.8f), loop);
    }
    // The mass of the crowd: pink noise with a voice-like colour. A loop filters the same noise
    // twice round and keeps the second pass, so its end runs on into its start.
    Pink pinkL(seed + 1), pinkR(seed + 2);
    Mono noiseL(out.Frames()), noiseR(out.Frames());
    for (size_t i = 0; i < out.Frames(); ++i)
        noiseL[i] = pinkL.Next(), noiseR[i] = pinkR.Next();
    Biquad lowL(Kind::HighPass, 180, 0.7), lowR(Kind::HighPass, 180, 0.7);
    Biquad highL(Kind::LowPass, 3200, 0.7), highR(Kind::LowPass, 3200, 0.7);
    Biquad formL(Kind::Peak, 900, 1.2, 6), formR(Kind::Peak, 950, 1.2, 6);
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < out.Frames(); ++i) {
            double t = static_cast<double>(i) / Rate;
            float l = formL.Process(highL.Process(lowL.Process(noiseL[i])));
            float r = formR.Process(highR.Process(lowR.Process(noiseR[i])));
            if (pass != passes - 1) continue;
            float g = static_cast<float>(loop ? 0.5 : level(t));
            out.L[i] += 0.35f * l * g;
            out.R[i] += 0.35f * r * g;
        }
    return out;
}

/// Hands clapping at random through the crowd.
void Applause(Stereo& into, double from, double to, int claps, unsigned seed) {
    Random rnd(seed);
    for (int c = 0; c < claps; ++c) {
        Biquad band(Kind::BandPass, rnd.Uniform(900, 2200), 1.1);
        Mono clap(Samples(0.05));
        for (size_t i = 0; i < clap.size(); ++i)
            clap[i] = band.Process(rnd.Uniform()) *
                      static_cast<float>(std::exp(-static_cast<double>(i) / Rate / 0.006));
        double t = rnd.Uniform(static_cast<float>(from), static_cast<float>(to));
        double fade = std::min(1.0, (to - t) / 1.0);
        Mix(into, clap, t, static_cast<float>(0.25 * fade * rnd.Uniform(0.4f, 1)), rnd.Uniform(-0.9f, 0.9f));
    }
}

void Normalize(Stereo& s, float peak) {
    if (Peak(s) > 0) Scale(s, peak / Peak(s));
}

} // namespace

std::vector<NamedSound> MakeEffects() {
    std::vector<NamedSound> sounds;
    auto add = [&](const char* name, Stereo s, float peak, bool loop = false) {
        Normalize(s, peak);
        sounds.push_back({name, std::move(s), loop});
    };

    // A crisp button click: a bright tick over a tiny thump.
    {
        Mono click =
            Strike({{3400, 0.004, 1}, {1500, 0.009, 0.6}, {190, 0.012, 0.5}}, 0.06, 0.002, 5000, 0.9, 11);
        add("ClickAnywhere", FromMono(click), 0.5f);
    }
    // The ball against a gate post: a hollow wooden knock.
    add("BallHitPost",
        FromMono(Strike(
            {{390, 0.075, 1}, {1080, 0.045, 0.7}, {2330, 0.022, 0.45}, {3870, 0.011, 0.25}, {160, 0.05, 0.4}},
            0.4, 0.003, 2500, 0.8, 12)),
        0.6f);
    // Disc against ball, border or disc: a short plastic clack.
    add("UnitsBallHit",
        FromMono(Strike(
            {{1650, 0.024, 1}, {2930, 0.014, 0.8}, {4420, 0.008, 0.5}, {6100, 0.005, 0.3}, {620, 0.012, 0.3}},
            0.16, 0.0015, 4000, 1.0, 13)),
        0.45f);
    // Kick-off and fouls: one firm blast. End of the match: peep, peep, peeeep.
    add("StartWistle", FromMono(PeaWhistle({{0.0, 0.75}}, 14)), 0.5f);
    add("FinishWistle", FromMono(PeaWhistle({{0.0, 0.42}, {0.62, 0.42}, {1.24, 1.15}}, 15)), 0.5f);

    // A goal: the crowd jumps up and roars, then settles.
    auto roar = [](double rise, double hold, double length) {
        return [=](double t) {
            double swell = t < rise ? 0.15 + 0.85 * t / rise : 1.0;
            double fade = t < hold ? 1.0 : std::max(0.0, 1 - (t - hold) / (length - hold));
            return swell * (fade * fade) * (1 + 0.08 * std::sin(TwoPi * 0.9 * t));
        };
    };
    {
        Stereo goal = Crowd(4.6, 90, {Ah, Oh, Eh}, 0.35, 0.25, 0, roar(0.3, 2.6, 4.6), 21, false);
        add("Goal1", std::move(goal), 0.6f);
    }
    {
        Stereo goal = Crowd(4.8, 90, {Oh, Ee, Ah}, 0.45, 0.3, 0, roar(0.35, 2.4, 4.8), 22, false);
        Applause(goal, 0.6, 4.6, 260, 23);
        add("Goal2", std::move(goal), 0.6f);
    }
    // Before and during a match: a stadium murmuring, looped without a seam.
    {
        Stereo murmur = Crowd(
            12.0, 70, {Ah, Oh, Eh, Ee, Oo}, 0, 0, 4.5, [](double) { return 1.0; }, 24, true);
        add("GamePreparation", std::move(murmur), 0.3f, true);
    }
    // A new turn: a soft two-note mallet call.
    {
        Stereo turn(Samples(0.5));
        Mix(turn, Mallet(880, 0.45, 0.14), 0, 1);
        Mix(turn, Mallet(1318.5, 0.4, 0.16), 0.085, 1);
        add("ChangeTurn", std::move(turn), 0.4f);
    }
    // The opponent search: a reel tick, a rising call when it starts, a bright chime when it stops.
    add("Search", FromMono(Strike({{2200, 0.008, 1}, {900, 0.015, 0.6}}, 0.07, 0.001, 3000, 0.5, 31)), 0.35f);
    {
        Stereo start(Samples(0.7));
        const double notes[] = {1046.5, 1318.5, 1568.0};
        for (int i = 0; i < 3; ++i)
            Mix(start, Mallet(notes[i], 0.5, 0.12), 0.08 * i, 1);
        Random rnd(32);
        Biquad sweep;
        Mono whoosh(Samples(0.4));
        for (size_t i = 0; i < whoosh.size(); ++i) {
            double t = static_cast<double>(i) / Rate;
            sweep.Set(Biquad::Kind::BandPass, 500 + 5000 * t / 0.4, 2);
            whoosh[i] = sweep.Process(rnd.Uniform()) * static_cast<float>(std::sin(Pi * t / 0.4));
        }
        Mix(start, whoosh, 0, 0.6f);
        add("StartSearch", std::move(start), 0.4f);
    }
    {
        Stereo end(Samples(1.6));
        Mix(end, Bell(1568.0, 1.6, 0.5), 0, 1);
        Mix(end, Bell(2093.0, 1.45, 0.5), 0.12, 0.9f);
        add("EndSearch", std::move(end), 0.4f);
    }
    return sounds;
}

} // namespace Synth
