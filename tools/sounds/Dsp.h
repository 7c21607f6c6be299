#pragma once

// Building blocks of the sound generator: buffers, oscillators, filters, envelopes, reverb.
// Everything runs at one sample rate; every random choice draws from a seeded generator, so the
// generated files are the same on every run.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace Synth {

constexpr int Rate = 44100;
constexpr double Pi = 3.14159265358979323846;
constexpr double TwoPi = 2 * Pi;

using Mono = std::vector<float>;

/// A stereo buffer. Mixing into a looping buffer wraps around its end, so a note that rings past
/// the last sample goes on at the first.
struct Stereo {
    explicit Stereo(size_t frames = 0) : L(frames), R(frames) {}
    Mono L, R;
    size_t Frames() const { return L.size(); }
};

inline size_t Samples(double seconds) {
    return static_cast<size_t>(std::llround(seconds * Rate));
}

inline double MidiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

/// Adds `sound` at `start` seconds, panned (-1 left .. 1 right, equal power).
inline void Mix(Stereo& into, const Mono& sound, double start, float gain, float pan = 0, bool wrap = false) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1) * Pi / 4;
    const float gl = gain * static_cast<float>(std::cos(angle)) * 1.41421356f;
    const float gr = gain * static_cast<float>(std::sin(angle)) * 1.41421356f;
    const long long n = static_cast<long long>(into.Frames());
    long long at = std::llround(start * Rate);
    for (size_t i = 0; i < sound.size(); ++i, ++at) {
        long long k = at;
        if (wrap)
            k = ((k % n) + n) % n;
        else if (k < 0 || k >= n)
            continue;
        into.L[static_cast<size_t>(k)] += sound[i] * gl;
        into.R[static_cast<size_t>(k)] += sound[i] * gr;
    }
}

inline void MixMono(Mono& into, const Mono& sound, double start, float gain) {
    long long at = std::llround(start * Rate);
    for (size_t i = 0; i < sound.size(); ++i, ++at)
        if (at >= 0 && at < static_cast<long long>(into.size()))
            into[static_cast<size_t>(at)] += sound[i] * gain;
}

/// Fades the last `seconds` out (a raised cosine), so a sound cut to its length ends in silence
/// instead of a click.
inline void FadeTail(Mono& m, double seconds = 0.015) {
    const size_t n = std::min(m.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i)
        m[m.size() - 1 - i] *=
            static_cast<float>(0.5 - 0.5 * std::cos(Pi * static_cast<double>(i) / static_cast<double>(n)));
}

/// Seeded noise and choices.
class Random {
public:
    explicit Random(unsigned seed) : _engine(seed) {}
    float Uniform(float a = -1, float b = 1) { return std::uniform_real_distribution<float>(a, b)(_engine); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(_engine); }
    float Gauss(float sigma) { return std::normal_distribution<float>(0, sigma)(_engine); }

private:
    std::mt19937 _engine;
};

/// Pink noise (Paul Kellet's filter over white noise).
class Pink {
public:
    explicit Pink(unsigned seed) : _random(seed) {}
    float Next() {
        float w = _random.Uniform();
        b0 = 0.99886f * b0 + w * 0.0555179f;
        b1 = 0.99332f * b1 + w * 0.0750759f;
        b2 = 0.96900f * b2 + w * 0.1538520f;
        b3 = 0.86650f * b3 + w * 0.3104856f;
        b4 = 0.55000f * b4 + w * 0.5329522f;
        b5 = -0.7616f * b5 - w * 0.0168980f;
        float pink = b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362f;
        b6 = w * 0.115926f;
        return pink * 0.11f;
    }

private:
    Random _random;
    float b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
};

/// A second-order filter (the audio cookbook's forms).
class Biquad {
public:
    enum class Kind { LowPass, HighPass, BandPass, Peak };
    Biquad() = default;
    Biquad(Kind kind, double hz, double q, double gainDb = 0) { Set(kind, hz, q, gainDb); }

    void Set(Kind kind, double hz, double q, double gainDb = 0) {
        hz = std::clamp(hz, 10.0, Rate * 0.45);
        const double w = TwoPi * hz / Rate, cw = std::cos(w), sw = std::sin(w), alpha = sw / (2 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
        case Kind::LowPass:
            b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::HighPass:
            b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::BandPass:
            b0 = alpha, b1 = 0, b2 = -alpha;
            a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
            break;
        case Kind::Peak: {
            const double a = std::pow(10.0, gainDb / 40);
            b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
            a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
            break;
        }
        }
        _b0 = b0 / a0, _b1 = b1 / a0, _b2 = b2 / a0, _a1 = a1 / a0, _a2 = a2 / a0;
    }
    float Process(float x) {
        double y = _b0 * x + _z1;
        _z1 = _b1 * x - _a1 * y + _z2;
        _z2 = _b2 * x - _a2 * y;
        return static_cast<float>(y);
    }
    void Run(Mono& m) {
        for (float& s : m)
            s = Process(s);
    }

private:
    double _b0 = 1, _b1 = 0, _b2 = 0, _a1 = 0, _a2 = 0, _z1 = 0, _z2 = 0;
};

/// A state-variable low-pass whose cutoff may change every sample.
class Svf {
public:
    float LowPass(float x, double hz, double resonance = 0.7) {
        const double g = std::tan(Pi * std::clamp(hz, 20.0, Rate * 0.45) / Rate);
        const double k = 1 / std::max(0.5, resonance);
        const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - _ic2, v1 = a1 * _ic1 + a2 * v3, v2 = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2 * v1 - _ic1;
        _ic2 = 2 * v2 - _ic2;
        return static_cast<float>(v2);
    }

private:
    double _ic1 = 0, _ic2 = 0;
};

/// Band-limited sawtooth and pulse (the polynomial step correction).
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

class Osc {
public:
    explicit Osc(double phase = 0) : _phase(phase) {}
    /// Advances by one sample at `hz`; returns the phase before the step, 0..1.
    double Step(double hz) {
        double p = _phase;
        _dt = hz / Rate;
        _phase += _dt;
        _phase -= std::floor(_phase);
        return p;
    }
    float Sine(double hz) { return static_cast<float>(std::sin(TwoPi * Step(hz))); }
    float Saw(double hz) {
        double p = Step(hz);
        return static_cast<float>(2 * p - 1 - PolyBlep(p, _dt));
    }
    float Pulse(double hz, double width = 0.5) {
        double p = Step(hz);
        double v = p < width ? 1 : -1;
        v += PolyBlep(p, _dt);
        double q = p - width;
        q -= std::floor(q);
        v -= PolyBlep(q, _dt);
        return static_cast<float>(v);
    }
    float Triangle(double hz) {
        double p = Step(hz);
        return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
    }

private:
    double _phase;
    double _dt = 0;
};

/// Attack, hold at full, exponential fall with time constant `decay` to `sustain`, then an
/// exponential release of `release` seconds after `gate` seconds.
struct Envelope {
    double Attack = 0.005, Decay = 0.2, Sustain = 1, Release = 0.05;
    double At(double t, double gate) const {
        auto held = [this](double u) {
            if (u < Attack) return u / Attack;
            return Sustain + (1 - Sustain) * std::exp(-(u - Attack) / Decay);
        };
        if (t < gate) return held(t);
        return held(gate) * std::exp(-(t - gate) / std::max(1e-4, Release / 5));
    }
    double Length(double gate) const { return gate + Release; }
};

/// A reverb of eight parallel combs and four all-passes per side (after the well-known public
/// design); the right side uses slightly longer delays for width.
class Reverb {
public:
    Reverb(double room = 0.8, double damp = 0.3) {
        const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        const int passes[] = {556, 441, 341, 225};
        for (int side = 0; side < 2; ++side) {
            for (int c : combs)
                _comb[side].push_back(Line(static_cast<size_t>(c + side * 23)));
            for (int a : passes)
                _pass[side].push_back(Line(static_cast<size_t>(a + side * 23)));
        }
        _feedback = static_cast<float>(room * 0.28 + 0.7);
        _damp = static_cast<float>(damp * 0.4);
    }
    void Process(float in, float& outL, float& outR) {
        float input = in * 0.015f;
        for (int side = 0; side < 2; ++side) {
            float sum = 0;
            for (auto& c : _comb[side]) {
                float y = c.buffer[c.index];
                c.store = y * (1 - _damp) + c.store * _damp;
                c.buffer[c.index] = input + c.store * _feedback;
                if (++c.index == c.buffer.size()) c.index = 0;
                sum += y;
            }
            for (auto& a : _pass[side]) {
                float b = a.buffer[a.index];
                a.buffer[a.index] = sum + b * 0.5f;
                if (++a.index == a.buffer.size()) a.index = 0;
                sum = b - sum;
            }
            (side == 0 ? outL : outR) = sum;
        }
    }

private:
    struct Line {
        explicit Line(size_t n) : buffer(n) {}
        std::vector<float> buffer;
        size_t index = 0;
        float store = 0;
    };
    std::vector<Line> _comb[2], _pass[2];
    float _feedback, _damp;
};

/// Adds the reverb of `send` to `into`. For a loop, the send is run twice round and the second
/// pass is kept, so the tail of the end is heard at the start.
inline void AddReverb(Stereo& into, const Stereo& send, float wet, bool loop, double room = 0.8,
                      double damp = 0.3) {
    Reverb reverb(room, damp);
    const size_t n = send.Frames();
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float l = 0, r = 0;
            reverb.Process(0.5f * (send.L[i] + send.R[i]), l, r);
            if (pass == passes - 1) {
                into.L[i] += l * wet;
                into.R[i] += r * wet;
            }
        }
}

/// A stereo echo of `seconds`, the repeats alternating sides; loop-aware like AddReverb.
inline void AddEcho(Stereo& into, const Stereo& send, double seconds, float feedback, float wet, bool loop) {
    const size_t d = Samples(seconds), n = send.Frames();
    std::vector<float> lineL(d), lineR(d);
    size_t k = 0;
    const int passes = loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (size_t i = 0; i < n; ++i) {
            float outL = lineL[k], outR = lineR[k];
            lineL[k] = 0.5f * (send.L[i] + send.R[i]) + outR * feedback;
            lineR[k] = outL * feedback;
            if (++k == d) k = 0;
            if (pass == passes - 1) {
                into.L[i] += outL * wet;
                into.R[i] += outR * wet;
            }
        }
}

inline float Peak(const Stereo& s) {
    float p = 0;
    for (size_t i = 0; i < s.Frames(); ++i)
        p = std::max({p, std::abs(s.L[i]), std::abs(s.R[i])});
    return p;
}

inline float Rms(const Stereo& s) {
    double sum = 0;
    for (size_t i = 0; i < s.Frames(); ++i)
        sum += s.L[i] * s.L[i] + s.R[i] * s.R[i];
    return static_cast<float>(std::sqrt(sum / std::max<size_t>(1, 2 * s.Frames())));
}

inline void Scale(Stereo& s, float gain) {
    for (size_t i = 0; i < s.Frames(); ++i) {
        s.L[i] *= gain;
        s.R[i] *= gain;
    }
}

/// Soft limiting above `knee`, sample by sample (no memory, so a loop stays a loop).
inline float SoftLimit(float x, float knee = 0.6f, float ceiling = 0.95f) {
    float a = std::abs(x);
    if (a <= knee) return x;
    float room = ceiling - knee;
    return std::copysign(knee + room * std::tanh((a - knee) / room), x);
}

/// Brings a mix to `rms`, rounds its loudest moments off and keeps its peak under `peak`.
inline void Master(Stereo& s, float rms, float peak) {
    if (Rms(s) > 0) Scale(s, rms / Rms(s));
    for (size_t i = 0; i < s.Frames(); ++i) {
        s.L[i] = SoftLimit(s.L[i]);
        s.R[i] = SoftLimit(s.R[i]);
    }
    if (Peak(s) > peak) Scale(s, peak / Peak(s));
}

/// A soft mallet note (marimba-like): the fundamental and its fourth and tenth partials.
inline Mono Mallet(double hz, double length, double decay) {
    Mono out(Samples(length));
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double a = std::min(1.0, t / 0.002);
        out[i] =
            static_cast<float>(a * (std::exp(-t / decay) * std::sin(TwoPi * hz * t) +
                                    0.25 * std::exp(-t / (decay * 0.2)) * std::sin(TwoPi * hz * 3.93 * t) +
                                    0.06 * std::exp(-t / (decay * 0.06)) * std::sin(TwoPi * hz * 9.2 * t)));
    }
    FadeTail(out, 0.05);
    return out;
}

/// A small bell: inharmonic partials that ring on.
inline Mono Bell(double hz, double length, double decay) {
    Mono out(Samples(length));
    const std::pair<double, double> partials[] = {
        {1, 1}, {2.0, 0.45}, {2.76, 0.35}, {5.4, 0.15}, {8.93, 0.06}};
    for (size_t i = 0; i < out.size(); ++i) {
        double t = static_cast<double>(i) / Rate;
        double a = std::min(1.0, t / 0.001), v = 0;
        for (auto [ratio, amp] : partials)
            v += amp * std::exp(-t / (decay / std::sqrt(ratio))) * std::sin(TwoPi * hz * ratio * t);
        out[i] = static_cast<float>(a * v);
    }
    FadeTail(out, 0.1);
    return out;
}

/// Writes 16-bit PCM, mono when both sides are the same.
bool WriteWav(const std::string& path, const Stereo& s, bool mono);

} // namespace Synth
