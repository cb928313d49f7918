#include "platform/MasterBus.h"

#include <algorithm>
#include <cmath>

namespace bm {
namespace {

constexpr double kPi = 3.14159265358979323846;

double Coef(double seconds, int rate) { return 1.0 - std::exp(-1.0 / (seconds * rate)); }

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
    }
    return sum;
}

}  // namespace

MasterBus::MasterBus(int rate)
    : rate_(std::max(rate, 8000)),
      look_(std::max<size_t>(2, static_cast<size_t>(std::lround(kLookAheadSeconds * rate_)))),
      releaseCoef_(Coef(kReleaseSeconds, rate_)),
      detectCoef_(Coef(kCompDetectSeconds, rate_)),
      compAttackCoef_(Coef(kCompAttackSeconds, rate_)),
      compReleaseCoef_(Coef(kCompReleaseSeconds, rate_)),
      // A loudness of L LUFS is a K-weighted mean square, summed over both channels, of
      // 10^((L + 0.691) / 10); the detector keeps the mean of the two.
      compThreshold_(0.5 * std::pow(10.0, (kCompThresholdLufs + 0.691) / 10.0)),
      delay_(2 * (look_ - 1 + kHalfTaps) + 2, 0.0f),
      need_(look_, 1.0),
      held_(look_, 1.0),
      heldSum_(static_cast<double>(look_)) {
    // The K-weighting of a loudness meter, designed for this rate from its analogue prototype.
    for (auto& channel : weight_) {
        {
            const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
            const double k = std::tan(kPi * f0 / rate_);
            const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
            const double a0 = 1.0 + k / q + k * k;
            channel[0] = {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0,
                          (vh - vb * k / q + k * k) / a0, 2.0 * (k * k - 1.0) / a0,
                          (1.0 - k / q + k * k) / a0};
        }
        {
            const double f0 = 38.13547087602444, q = 0.5003270373238773;
            const double k = std::tan(kPi * f0 / rate_);
            const double a0 = 1.0 + k / q + k * k;
            channel[1] = {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
        }
    }
    // Windowed-sinc interpolation at 1/8, 3/8, 5/8 and 7/8 of the way from one sample to the next,
    // from the kTaps samples around them; each phase passes a steady level unchanged.
    for (int p = 0; p < kPhases; ++p) {
        const double frac = (2.0 * p + 1.0) / (2.0 * kPhases);
        double sum = 0;
        for (int t = 0; t < kTaps; ++t) {
            const double x = frac - (t - static_cast<double>(kHalfTaps) + 1);  // tap t holds sample m-H+1+t
            const double sinc = x == 0 ? 1.0 : std::sin(kPi * x) / (kPi * x);
            const double r = x / (kHalfTaps + 1.0);
            const double w = BesselI0(8.0 * std::sqrt(std::max(0.0, 1.0 - r * r))) / BesselI0(8.0);
            phase_[p][t] = sinc * w;
            sum += sinc * w;
        }
        for (double& h : phase_[p]) h /= sum;
    }
}

double MasterBus::TruePeak() {
    // history_ holds the newest kTaps frames; the oldest is at historyPos_. The interval estimated
    // is the one between the frames kHalfTaps - 1 and kHalfTaps from the oldest.
    // Each frame is written twice, kTaps apart, so the newest kTaps read in one run.
    double peak = 0;
    for (size_t c = 0; c < 2; ++c) {
        const double* h = history_[c].data() + historyPos_;
        peak = std::max(peak, std::abs(h[kHalfTaps - 1]));
        for (int p = 0; p < kPhases; ++p) {
            double v = 0;
            for (int t = 0; t < kTaps; ++t) v += phase_[p][t] * h[t];
            peak = std::max(peak, std::abs(v));
        }
    }
    return peak;
}

void MasterBus::Process(float* stereo, size_t frames) {
    const double limit = std::pow(10.0, kLimitDbtp / 20.0);
    const double slope = 1.0 - 1.0 / kCompRatio;
    const size_t delayFrames = delay_.size() / 2;
    const size_t latency = Latency();
    for (size_t i = 0; i < frames; ++i) {
        double l = stereo[2 * i], r = stereo[2 * i + 1];
        // Bus compressor: a loudness detector, a soft knee, and the gain moved slowly.
        const double kl = weight_[0][1].Process(weight_[0][0].Process(l));
        const double kr = weight_[1][1].Process(weight_[1][0].Process(r));
        meanSquare_ += detectCoef_ * (0.5 * (kl * kl + kr * kr) - meanSquare_);
        const double over = 10.0 * std::log10(std::max(meanSquare_ / compThreshold_, 1e-12));
        double reduce = 0;
        if (over > kCompKneeDb / 2) {
            reduce = slope * over;
        } else if (over > -kCompKneeDb / 2) {
            const double x = over + kCompKneeDb / 2;
            reduce = slope * x * x / (2 * kCompKneeDb);
        }
        const double target = std::pow(10.0, -reduce / 20.0);
        compGain_ += (target < compGain_ ? compAttackCoef_ : compReleaseCoef_) * (target - compGain_);
        l *= compGain_;
        r *= compGain_;

        // The limiter's view of the peak kHalfTaps frames back, and the gain that peak needs.
        history_[0][historyPos_] = history_[0][historyPos_ + kTaps] = l;
        history_[1][historyPos_] = history_[1][historyPos_ + kTaps] = r;
        historyPos_ = (historyPos_ + 1) % kTaps;
        const double peak = TruePeak();
        // A frame's gain must hold the intervals on both sides of it.
        const double both = std::max(peak, lastPeak_);
        lastPeak_ = peak;
        const double need = both > limit ? limit / both : 1.0;

        // The lowest need over the look-ahead, held while it lasts, then released smoothly.
        need_[pos_] = need;
        double lowest = 1.0;
        for (double v : need_) lowest = std::min(lowest, v);
        release_ = std::min(lowest, release_ + (1.0 - release_) * releaseCoef_);
        // A running mean over the look-ahead turns the step down into a ramp that is complete
        // when the peak arrives.
        heldSum_ += release_ - held_[pos_];
        held_[pos_] = release_;
        pos_ = (pos_ + 1) % look_;
        if (++sinceResum_ >= 4096) {
            sinceResum_ = 0;
            heldSum_ = 0;
            for (double v : held_) heldSum_ += v;
        }
        gain_ = std::min(1.0, heldSum_ / static_cast<double>(look_));

        // The compressed frame goes into the delay line; the one `latency` frames older comes out.
        const size_t in = (writeFrame_ % delayFrames) * 2;
        delay_[in] = static_cast<float>(l);
        delay_[in + 1] = static_cast<float>(r);
        const size_t out = ((writeFrame_ + delayFrames - latency) % delayFrames) * 2;
        ++writeFrame_;
        for (size_t c = 0; c < 2; ++c) {
            const double v = delay_[out + c] * gain_;
            // The limiter already holds the peaks; this only keeps rounding from ever reaching
            // full scale.
            stereo[2 * i + c] = static_cast<float>(std::clamp(v, -limit, limit));
        }
    }
}

double MasterBus::LimiterGainDb() const { return 20.0 * std::log10(std::max(gain_, 1e-9)); }

double MasterBus::CompressorGainDb() const { return 20.0 * std::log10(std::max(compGain_, 1e-9)); }

}  // namespace bm
