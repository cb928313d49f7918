// Loudness as ITU-R BS.1770-4 measures it: K-weighting, 400 ms blocks every 100 ms, an absolute
// gate at -70 LUFS and a relative gate 10 LU below the ungated mean; true peak by 4x oversampling.
// soundgen levels every sound with it and the sound tests check the decoded files with it.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace loudness {

inline constexpr double kPi = 3.14159265358979323846;

// Direct form I biquad, a0 normalised to 1.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two K-weighting stages (a high shelf for the head, a high-pass for the low end), designed
// for any rate from the analogue prototypes behind the 48 kHz coefficients the standard lists.
inline std::array<Biquad, 2> KWeighting(double rate) {
    std::array<Biquad, 2> k;
    {
        const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
        const double K = std::tan(kPi * f0 / rate);
        const double vh = std::pow(10.0, gainDb / 20.0);
        const double vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1.0 + K / q + K * K;
        k[0].b0 = (vh + vb * K / q + K * K) / a0;
        k[0].b1 = 2.0 * (K * K - vh) / a0;
        k[0].b2 = (vh - vb * K / q + K * K) / a0;
        k[0].a1 = 2.0 * (K * K - 1.0) / a0;
        k[0].a2 = (1.0 - K / q + K * K) / a0;
    }
    {
        const double f0 = 38.13547087602444, q = 0.5003270373238773;
        const double K = std::tan(kPi * f0 / rate);
        const double a0 = 1.0 + K / q + K * K;
        k[1].b0 = 1.0;
        k[1].b1 = -2.0;
        k[1].b2 = 1.0;
        k[1].a1 = 2.0 * (K * K - 1.0) / a0;
        k[1].a2 = (1.0 - K / q + K * K) / a0;
    }
    return k;
}

// Integrated loudness in LUFS of interleaved samples (full scale +-1, one or two channels, both
// weighted 1). A sound shorter than one block is measured as if silence followed it up to 400 ms.
// -70 or below: silence.
inline double Integrated(const float* pcm, size_t frames, int channels, double rate) {
    const size_t step = static_cast<size_t>(std::lround(rate * 0.1));
    const size_t steps = std::max<size_t>(4, (frames + step - 1) / step);
    // Sum of K-weighted squares per 100 ms step, channels added.
    std::vector<double> stepEnergy(steps, 0.0);
    for (int c = 0; c < channels; ++c) {
        auto k = KWeighting(rate);
        for (size_t i = 0; i < steps * step; ++i) {
            const double x =
                i < frames ? pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] : 0.0;
            const double y = k[1].Process(k[0].Process(x));
            stepEnergy[i / step] += y * y;
        }
    }
    const double blockSamples = 4.0 * static_cast<double>(step);
    std::vector<double> blocks;  // mean square of each 400 ms block
    for (size_t b = 0; b + 4 <= steps; ++b)
        blocks.push_back((stepEnergy[b] + stepEnergy[b + 1] + stepEnergy[b + 2] + stepEnergy[b + 3]) /
                         blockSamples);
    auto lufs = [](double meanSquare) { return -0.691 + 10.0 * std::log10(std::max(meanSquare, 1e-20)); };
    auto gatedMean = [&blocks, &lufs](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    const double ungated = gatedMean(-70.0);
    if (ungated <= 0) return -70.0;
    return lufs(gatedMean(lufs(ungated) - 10.0));
}

// A one-shot as a meter hears it played on its own: with 300 ms of silence before and after, so
// every 100 ms of the sound falls in four blocks, its first and last as much as its middle.
inline double OneShot(const float* pcm, size_t frames, int channels, double rate) {
    const size_t pad = static_cast<size_t>(std::lround(rate * 0.3)) * static_cast<size_t>(channels);
    std::vector<float> padded(pad, 0.0f);
    padded.insert(padded.end(), pcm, pcm + frames * static_cast<size_t>(channels));
    padded.insert(padded.end(), pad, 0.0f);
    return Integrated(padded.data(), padded.size() / static_cast<size_t>(channels), channels, rate);
}

// Interpolating low-pass for 4x oversampling: a Kaiser-windowed sinc, 24 taps per phase.
struct Oversampler {
    static constexpr int kFactor = 4, kTaps = 24;
    std::array<std::array<double, kTaps>, kFactor> phase{};
    double gainBound = 0;  // no interpolated value exceeds this times the largest input in reach
    Oversampler() {
        auto bessel0 = [](double x) {
            double sum = 1, term = 1;
            for (int k = 1; k < 30; ++k) {
                term *= (x / (2 * k)) * (x / (2 * k));
                sum += term;
            }
            return sum;
        };
        const int n = kFactor * kTaps;
        const double beta = 8.0, centre = (n - 1) / 2.0;
        for (int i = 0; i < n; ++i) {
            const double t = (i - centre) / kFactor;
            const double sinc = t == 0 ? 1.0 : std::sin(kPi * t) / (kPi * t);
            const double r = (i - centre) / centre;
            const double w = bessel0(beta * std::sqrt(std::max(0.0, 1.0 - r * r))) / bessel0(beta);
            phase[static_cast<size_t>(i % kFactor)][static_cast<size_t>(i / kFactor)] = sinc * w;
        }
        for (const auto& p : phase) {
            double sum = 0;
            for (double h : p) sum += std::abs(h);
            gainBound = std::max(gainBound, sum);
        }
    }
    // The interpolated values between sample i and the next (phases at i + 1/8, 3/8, 5/8, 7/8);
    // at(k) gives sample k of one channel.
    template <typename At>
    double PeakAfter(long i, const At& at) const {
        double peak = 0;
        for (int p = 0; p < kFactor; ++p) {
            double v = 0;
            for (int t = 0; t < kTaps; ++t)
                v += phase[static_cast<size_t>(p)][static_cast<size_t>(t)] * at(i + kTaps / 2 - t);
            peak = std::max(peak, std::abs(v));
        }
        return peak;
    }
};

// Per frame i, the largest magnitude over the channels at sample i and between it and the next,
// as far as it could exceed `floor`: where nothing within the filter's reach could interpolate
// above `floor`, the sample's own magnitude stands in. `wrap` reads a loop round its seam.
inline std::vector<double> PeakEnvelope(const float* pcm, size_t frames, int channels, bool wrap,
                                        double floor) {
    static const Oversampler os;
    const long n = static_cast<long>(frames);
    std::vector<double> peak(frames, 0.0);
    constexpr long kBlock = 64, kReach = Oversampler::kTaps / 2 + 1;
    const long blocks = (n + kBlock - 1) / kBlock;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](long i) {
            if (wrap && n > 0) i = ((i % n) + n) % n;
            return i < 0 || i >= n ? 0.0 : static_cast<double>(pcm[i * channels + c]);
        };
        std::vector<double> blockMax(static_cast<size_t>(blocks), 0.0);
        for (long i = 0; i < n; ++i) {
            const double v = std::abs(at(i));
            peak[static_cast<size_t>(i)] = std::max(peak[static_cast<size_t>(i)], v);
            blockMax[static_cast<size_t>(i / kBlock)] =
                std::max(blockMax[static_cast<size_t>(i / kBlock)], v);
        }
        for (long b = 0; b < blocks; ++b) {
            // The largest input any interpolation in this block can reach.
            double reach = blockMax[static_cast<size_t>(b)];
            for (long nb : {b - 1, b + 1}) {
                long k = nb;
                if (wrap) k = ((k % blocks) + blocks) % blocks;
                if (k >= 0 && k < blocks) reach = std::max(reach, blockMax[static_cast<size_t>(k)]);
            }
            static_assert(kReach < kBlock);
            if (reach * os.gainBound <= floor) continue;
            for (long i = b * kBlock; i < std::min(n, (b + 1) * kBlock); ++i) {
                const double p = os.PeakAfter(i, at);
                peak[static_cast<size_t>(i)] = std::max(peak[static_cast<size_t>(i)], p);
                long next = i + 1;
                if (wrap) next %= n;
                if (next < n) peak[static_cast<size_t>(next)] = std::max(peak[static_cast<size_t>(next)], p);
            }
        }
    }
    return peak;
}

// Largest absolute value of the signal between its samples (and at them), linear full scale.
inline double TruePeak(const float* pcm, size_t frames, int channels) {
    // Interpolation only matters where it could pass the sample peak.
    double samplePeak = 0;
    for (size_t i = 0; i < frames * static_cast<size_t>(channels); ++i)
        samplePeak = std::max(samplePeak, static_cast<double>(std::abs(pcm[i])));
    const std::vector<double> env = PeakEnvelope(pcm, frames, channels, false, samplePeak);
    double peak = samplePeak;
    for (double v : env) peak = std::max(peak, v);
    return peak;
}

// Share of a signal's energy above `hz`, split off by a 4th-order Butterworth high-pass.
inline double ShareAbove(double hz, const float* pcm, size_t frames, int channels, double rate) {
    auto highPass = [hz, rate](double q) {
        const double w = 2 * kPi * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        const double a0 = 1 + alpha;
        Biquad f;
        f.b0 = (1 + cw) / 2 / a0;
        f.b1 = -(1 + cw) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * cw / a0;
        f.a2 = (1 - alpha) / a0;
        return f;
    };
    double above = 0, all = 0;
    for (int c = 0; c < channels; ++c) {
        Biquad a = highPass(0.54119610), b = highPass(1.30656296);
        for (size_t i = 0; i < frames; ++i) {
            const double x = pcm[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            const double y = b.Process(a.Process(x));
            all += x * x;
            above += y * y;
        }
    }
    return all > 0 ? above / all : 0;
}

// The signal through a 2nd-order Butterworth high-pass at `hz`: roughly what a phone's small
// speaker leaves of it.
inline std::vector<float> HighPassed(double hz, const float* pcm, size_t frames, int channels, double rate) {
    const double w = 2 * kPi * hz / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * 0.70710678);
    const double a0 = 1 + alpha;
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (int c = 0; c < channels; ++c) {
        Biquad f;
        f.b0 = (1 + cw) / 2 / a0;
        f.b1 = -(1 + cw) / a0;
        f.b2 = f.b0;
        f.a1 = -2 * cw / a0;
        f.a2 = (1 - alpha) / a0;
        for (size_t i = 0; i < frames; ++i) {
            const size_t k = i * static_cast<size_t>(channels) + static_cast<size_t>(c);
            out[k] = static_cast<float>(f.Process(pcm[k]));
        }
    }
    return out;
}

inline double Db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }

}  // namespace loudness
