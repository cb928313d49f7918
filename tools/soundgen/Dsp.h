// Small synthesis toolkit for soundgen: oscillators, noise, filters, envelopes, reverb.
// Everything runs in double precision at one fixed rate and draws randomness only from seeded
// generators, so a given build writes the same samples on every run.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

// Filters and oscillators divide by this rate, but the reverb's delays are fixed sample counts, so
// a new rate would change their length in time.
inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

using Mono = std::vector<float>;

// Rounds to the nearest sample: 0.01 s gives 441.
inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz. Fractions of a note work for
// detuning.
inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
// Amplitude, not power: 20 dB is ten times, -6 dB about 0.501.
inline double DbGain(double db) { return std::pow(10.0, db / 20.0); }

// xorshift64*: tiny, fast, and identical everywhere (std:: distributions are not).
class Rng {
  public:
    // The added constant keeps seed 0 from giving state 0, which the shifts could never leave.
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint64_t Next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        // The product is only returned, never stored; the state moves by the shifts alone.
        return state_ * 0x2545F4914F6CDD1Dull;
    }
    // The top 53 bits divided by 2^53, which a double holds exactly, so the result can be 0 but
    // never 1.
    double Uniform() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Bipolar() { return Uniform() * 2.0 - 1.0; }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    // n must be at least 1, since the remainder divides by it. Results run from 0 to n - 1.
    int Below(int n) { return static_cast<int>(Uniform() * n) % n; }

  private:
    uint64_t state_;
};

// Pink-ish noise (Paul Kellet's economy filter) for softer textures than white noise.
class PinkNoise {
  public:
    explicit PinkNoise(uint64_t seed) : rng_(seed) {}
    double Next() {
        // One white sample feeds all three smoothers. The one with 0.99765 remembers longest, over
        // some 425 samples, and carries the lowest tones; the one with 0.57 forgets within a few
        // samples.
        const double white = rng_.Bipolar();
        b0_ = 0.99765 * b0_ + white * 0.0990460;
        b1_ = 0.96300 * b1_ + white * 0.2965164;
        b2_ = 0.57000 * b2_ + white * 1.0526913;
        return (b0_ + b1_ + b2_ + white * 0.1848) * 0.18;
    }

  private:
    Rng rng_;
    double b0_ = 0, b1_ = 0, b2_ = 0;
};

// RBJ cookbook biquad with fixed coefficients.
class Biquad {
  public:
    static Biquad LowPass(double hz, double q) { return Make(hz, q, 0); }
    static Biquad HighPass(double hz, double q) { return Make(hz, q, 1); }
    static Biquad BandPass(double hz, double q) { return Make(hz, q, 2); }
    static Biquad Peak(double hz, double q, double gainDb) { return Make(hz, q, 3, gainDb); }

    // z1_ must be updated before z2_, because it needs the old z2_. The state lives in the object,
    // so each channel or voice needs its own filter.
    double Process(double x) {
        const double y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

  private:
    static Biquad Make(double hz, double q, int kind, double gainDb = 0) {
        Biquad f;
        // The cutoff is capped at 19845 Hz, below half the sample rate, where the sine would reach
        // zero and take the filter's width with it. q must not be 0, as alpha divides by it.
        const double w = kTwoPi * std::min(hz, 0.45 * kRate) / kRate;
        const double cw = std::cos(w), alpha = std::sin(w) / (2.0 * q);
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
        switch (kind) {
            case 0:
                b0 = (1 - cw) / 2;
                b1 = 1 - cw;
                b2 = b0;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case 1:
                b0 = (1 + cw) / 2;
                b1 = -(1 + cw);
                b2 = b0;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            case 2:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                a0 = 1 + alpha;
                a1 = -2 * cw;
                a2 = 1 - alpha;
                break;
            default: {
                // Divided by 40, not 20, because the factor acts in both numerator and
                // denominator: 6 dB gives a of about 1.41, and the gain at the centre is a
                // squared, about 2. At 0 dB both halves are equal and the signal passes unchanged.
                const double a = std::pow(10.0, gainDb / 40.0);
                b0 = 1 + alpha * a;
                b1 = -2 * cw;
                b2 = 1 - alpha * a;
                a0 = 1 + alpha / a;
                a1 = -2 * cw;
                a2 = 1 - alpha / a;
            }
        }
        // Dividing by a0 here saves Process from doing it for each sample.
        f.b0_ = b0 / a0;
        f.b1_ = b1 / a0;
        f.b2_ = b2 / a0;
        f.a1_ = a1 / a0;
        f.a2_ = a2 / a0;
        return f;
    }
    // These defaults pass the input through unchanged.
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Trapezoidal state-variable filter: stable when its cutoff moves every sample (sweeps).
class Svf {
  public:
    struct Out {
        double low, band, high;
    };
    Out Process(double x, double hz, double q) {
        // Most filters hold their cutoff: the tangent is worked out again only when it moves.
        if (hz != lastHz_) {
            lastHz_ = hz;
            // The cutoff is held to 10..19845 Hz, as the tangent runs off to infinity at half the
            // sample rate.
            g_ = std::tan(kPi * std::clamp(hz, 10.0, 0.45 * kRate) / kRate);
        }
        const double g = g_;
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        // Solves the filter's feedback loop for this same sample, with no delay in it; v1 is the
        // band output and v2 the low one.
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        // The trapezoidal step: twice the new output less the old state. It has to follow v1 and
        // v2, which are worked out from the old states.
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        // The band output is not levelled: its gain at the cutoff equals q, so q 5 makes it five
        // times louder there.
        return {v2, v1, x - k * v1 - v2};
    }
    // Each of these three calls advances the filter by a sample. To get two outputs for the same
    // sample, call Process once instead.
    double Low(double x, double hz, double q = 0.707) { return Process(x, hz, q).low; }
    double Band(double x, double hz, double q) { return Process(x, hz, q).band; }
    double High(double x, double hz, double q = 0.707) { return Process(x, hz, q).high; }

  private:
    double ic1_ = 0, ic2_ = 0;
    // No real cutoff is -1, so the first call always works out g_.
    double lastHz_ = -1, g_ = 0;
};

class OnePole {
  public:
    double Low(double x, double hz) {
        // The share of the gap closed in each sample: about 0.13 at 1000 Hz.
        const double a = 1.0 - std::exp(-kTwoPi * hz / kRate);
        y_ += a * (x - y_);
        return y_;
    }
    // Runs Low on the same state, so calling both for one sample would step the filter twice.
    double High(double x, double hz) { return x - Low(x, hz); }

  private:
    double y_ = 0;
};

// Correction for a jump at phase 0, where t is the phase and dt the phase step per sample. Only
// the samples within one step of the jump are changed; elsewhere it is 0. With dt 0 neither branch
// is taken, so nothing divides by zero.
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Phase-accumulating oscillator; band-limited saw and pulse via PolyBLEP.
class Osc {
  public:
    // Any start phase is brought into [0, 1): 1.25 becomes 0.25 and -0.25 becomes 0.75.
    explicit Osc(double phase = 0) : phase_(phase - std::floor(phase)) {}
    double Sine(double hz) { return std::sin(kTwoPi * Advance(hz)); }
    double Saw(double hz) {
        const double dt = hz / kRate;
        const double p = Advance(hz);
        // The saw drops at the wrap, so the correction is subtracted. At phase 0 it is -1, which
        // puts the sample at 0, halfway down the jump.
        return 2.0 * p - 1.0 - PolyBlep(p, dt);
    }
    double Pulse(double hz, double width = 0.5) {
        const double dt = hz / kRate;
        const double p = Advance(hz);
        double v = p < width ? 1.0 : -1.0;
        v += PolyBlep(p, dt);
        // The pulse rises at phase 0 and falls at width, so the second correction has the opposite
        // sign and needs the phase measured from the falling edge, wrapped back into range.
        double q = p - width;
        if (q < 0) q += 1.0;
        v -= PolyBlep(q, dt);
        return v;
    }
    double Tri(double hz) {
        const double p = Advance(hz);
        // Starts at 1, reaches -1 at half a cycle and returns. It has corners but no jumps, so no
        // correction is applied.
        return 4.0 * std::abs(p - 0.5) - 1.0;
    }

  private:
    // Returns the phase before stepping, in [0, 1).
    double Advance(double hz) {
        const double p = phase_;
        phase_ += hz / kRate;
        // Dropping whole cycles keeps the phase small, so precision does not fade over a long
        // sound.
        phase_ -= std::floor(phase_);
        return p;
    }
    double phase_;
};

// Envelopes take the time since the start in seconds.
inline double Decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
inline double AttackDecay(double t, double attack, double tau) {
    if (t < 0) return 0;
    // With attack 0 this branch is never taken, so the sound starts at full level without a
    // division by zero.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}
// Gate of `hold` seconds with linear attack and exponential-ish release to silence.
inline double Adsr(double t, double hold, double a, double d, double s, double r) {
    if (t < 0) return 0;
    double level;
    if (t < a)
        level = t / a;
    else if (t < a + d)
        level = 1.0 - (1.0 - s) * (t - a) / d;
    else
        level = s;
    if (t > hold) {
        // Finds the level at the moment of release, which may fall within the attack: a = 0.1 and
        // hold = 0.05 release from 0.5. Passing hold + 1 keeps the inner call out of this branch,
        // so it recurses only once.
        const double held = Adsr(hold, hold + 1.0, a, d, s, r);
        const double x = (t - hold) / r;
        return x >= 1.0 ? 0.0 : held * (1.0 - x) * (1.0 - x);
    }
    return level;
}
// Smooth 0..1..0 bump over [0, len], peaking at `peakAt` (fraction of len).
inline double Bump(double t, double len, double peakAt) {
    if (t <= 0 || t >= len) return 0;
    const double x = t / len;
    // Each side is scaled to run from 0 to 1 at the peak, then smoothed so that the slope is flat
    // at both ends and at the top.
    const double u = x < peakAt ? x / peakAt : (1.0 - x) / (1.0 - peakAt);
    return u * u * (3.0 - 2.0 * u);
}

// Stays within -1..1 and hardly alters quiet samples: 0.1 gives 0.0997, 1 gives 0.76.
inline double SoftClip(double x) { return std::tanh(x); }

// Freeverb-style stereo reverb (8 damped combs and 4 allpasses per side).
class Reverb {
  public:
    Reverb(double roomSize, double damping, double width = 1.0)
        : feedback_(roomSize), damp_(damping), width_(width) {
        static constexpr std::array<int, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
        static constexpr std::array<int, 4> kAllpasses{556, 441, 341, 225};
        constexpr int kSpread = 23;
        // The right side's delays are 23 samples longer, so the two sides differ even though both
        // get the same mono input. Step needs these buffers filled.
        for (int i = 0; i < 8; ++i) {
            combL_[i].buf.assign(kCombs[i], 0.0);
            combR_[i].buf.assign(kCombs[i] + kSpread, 0.0);
        }
        for (int i = 0; i < 4; ++i) {
            allL_[i].buf.assign(kAllpasses[i], 0.0);
            allR_[i].buf.assign(kAllpasses[i] + kSpread, 0.0);
        }
    }
    void Process(double inL, double inR, double& outL, double& outR) {
        // Scaled down because eight combs are summed and each builds up through its feedback.
        const double in = (inL + inR) * 0.015;
        double l = 0, r = 0;
        for (int i = 0; i < 8; ++i) {
            l += combL_[i].Step(in, feedback_, damp_);
            r += combR_[i].Step(in, feedback_, damp_);
        }
        // The combs ran side by side; the allpasses run in a chain, each fed by the one before.
        for (int i = 0; i < 4; ++i) {
            l = allL_[i].Step(l);
            r = allR_[i].Step(r);
        }
        // Width 1 keeps the sides apart, 0 gives both the same mix. Only the reverb is written
        // out, so the caller adds the dry sound.
        const double wet1 = 0.5 * (1.0 + width_), wet2 = 0.5 * (1.0 - width_);
        outL = l * wet1 + r * wet2;
        outR = r * wet1 + l * wet2;
    }

  private:
    struct Comb {
        std::vector<double> buf;
        size_t pos = 0;
        double store = 0;
        double Step(double in, double fb, double damp) {
            // The oldest sample is read before its place is overwritten, so the delay equals the
            // buffer's length.
            const double out = buf[pos];
            // A low-pass inside the loop: each pass loses more treble, so a higher damp gives a
            // duller tail.
            store = out * (1.0 - damp) + store * damp;
            buf[pos] = in + store * fb;
            if (++pos == buf.size()) pos = 0;
            return out;
        }
    };
    struct Allpass {
        std::vector<double> buf;
        size_t pos = 0;
        double Step(double in) {
            const double b = buf[pos];
            buf[pos] = in + b * 0.5;
            if (++pos == buf.size()) pos = 0;
            return b - in;
        }
    };
    std::array<Comb, 8> combL_, combR_;
    std::array<Allpass, 4> allL_, allR_;
    double feedback_, damp_, width_;
};

// Mono buffer helpers.
inline double Peak(const Mono& m) {
    double p = 0;
    for (float v : m) p = std::max(p, static_cast<double>(std::abs(v)));
    return p;
}
inline void Normalize(Mono& m, double peak) {
    const double p = Peak(m);
    // A silent or empty buffer is left as it is, since it has no peak to divide by.
    if (p <= 0) return;
    const double g = peak / p;
    for (float& v : m) v = static_cast<float>(v * g);
}
inline void AddInto(Mono& dst, const Mono& src, int offset, double gain) {
    // A sound that would start before the buffer is dropped whole, not trimmed.
    if (offset < 0) return;
    // dst grows with silence to fit the end of src; it is never shortened.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[offset + i] += static_cast<float>(src[i] * gain);
}
// Short fade at both ends so a one-shot never starts or stops on a step.
inline void EdgeFades(Mono& m, double inSeconds, double outSeconds) {
    // Limited to the buffer's length, so a fade longer than the sound still fits. Where the two
    // overlap, both gains apply.
    const int fi = std::min<int>(Samples(inSeconds), static_cast<int>(m.size()));
    const int fo = std::min<int>(Samples(outSeconds), static_cast<int>(m.size()));
    // The first sample is multiplied by 0. A fade of no samples skips the loop, and with it the
    // division.
    for (int i = 0; i < fi; ++i) m[i] = static_cast<float>(m[i] * (static_cast<double>(i) / fi));
    for (int i = 0; i < fo; ++i)
        m[m.size() - 1 - i] = static_cast<float>(m[m.size() - 1 - i] * (static_cast<double>(i) / fo));
}

}  // namespace soundgen
