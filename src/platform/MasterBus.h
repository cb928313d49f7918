#pragma once
// The last stage every sound passes through: the mixed output, interleaved stereo floats at full
// scale +-1, before the device takes it. Two parts:
//   - a gentle bus compressor with a loudness detector (K-weighted, as a loudness meter hears), 3:1
//     above a level a little over the music's own and slow enough to follow phrases rather than
//     single blows, so a dense fight does not sit far louder than the music alone;
//   - a look-ahead true-peak limiter: the gain is brought down over the look-ahead before a peak
//     arrives (4x oversampled, so peaks between samples count), held, then released smoothly, so
//     the output never passes the ceiling and never clips.
// The output is delayed by the look-ahead. No allocation while processing; one instance per stream.

#include <array>
#include <cstddef>
#include <vector>

namespace bm {

class MasterBus {
  public:
    /// The ceiling the output's true peak never passes.
    static constexpr double kCeilingDbtp = -1.0;
    /// What the limiter aims at, a little under the ceiling for its own estimate's error.
    static constexpr double kLimitDbtp = -1.3;
    /// The limiter's attack: the gain ramps down over this before a peak.
    static constexpr double kLookAheadSeconds = 0.003;
    /// Held at its lowest for the look-ahead after a peak, then recovering with this time constant.
    static constexpr double kReleaseSeconds = 0.18;
    /// The compressor: threshold of its detector as a loudness (LUFS: 1 LU over the music's level),
    /// ratio, knee, and the time constants of its detector and its gain.
    static constexpr double kCompThresholdLufs = -17.0;
    static constexpr double kCompRatio = 3.0;
    static constexpr double kCompKneeDb = 6.0;
    static constexpr double kCompDetectSeconds = 0.4;
    static constexpr double kCompAttackSeconds = 0.1;
    static constexpr double kCompReleaseSeconds = 0.8;

    explicit MasterBus(int rate);

    /// Processes `frames` stereo frames in place.
    void Process(float* stereo, size_t frames);

    /// The limiter's and the compressor's present gain, in dB (0 or below), for checks.
    double LimiterGainDb() const;
    double CompressorGainDb() const;
    /// Samples of delay the look-ahead adds.
    size_t Latency() const { return look_ - 1 + kHalfTaps; }

  private:
    static constexpr int kPhases = 4;
    static constexpr int kTaps = 24;
    static constexpr size_t kHalfTaps = kTaps / 2;

    // The largest magnitude at a frame and between it and the next, over both channels.
    double TruePeak();

    int rate_;
    size_t look_;  // look-ahead in samples
    double releaseCoef_;
    double detectCoef_, compAttackCoef_, compReleaseCoef_;
    double compThreshold_;  // linear mean square

    std::array<std::array<double, kTaps>, kPhases> phase_{};
    // The last kTaps input frames per channel, for the interpolator (a ring written twice over).
    std::array<std::array<double, 2 * kTaps>, 2> history_{};
    double lastPeak_ = 0;
    size_t historyPos_ = 0;

    struct Biquad {
        double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
        double Process(double x) {
            const double y = b0 * x + z1;
            z1 = b1 * x - a1 * y + z2;
            z2 = b2 * x - a2 * y;
            return y;
        }
    };
    // The detector's K-weighting (shelf, then high-pass), per channel.
    std::array<std::array<Biquad, 2>, 2> weight_{};
    double meanSquare_ = 0;
    double compGain_ = 1;

    // Delay line of (already compressed) frames awaiting their gain, the needed gains over the
    // look-ahead and their running mean.
    std::vector<float> delay_;
    std::vector<double> need_;
    std::vector<double> held_;
    size_t pos_ = 0;
    size_t writeFrame_ = 0;
    double heldSum_ = 0;
    double release_ = 1;  // the released gain before the look-ahead's minimum is applied
    double gain_ = 1;
    size_t sinceResum_ = 0;
};

}  // namespace bm
