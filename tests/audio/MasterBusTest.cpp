// The master bus on signals of known shape: a quiet signal passes untouched (only delayed), nothing
// it lets out passes -1 dBTP or reaches full scale however hot the input, the limiter comes down
// only just before a peak and comes back smoothly, and a bed under repeated shots does not pump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "../../tools/soundgen/Loudness.h"
#include "platform/MasterBus.h"

namespace bm {
namespace {

constexpr int kRate = 44100;

size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

std::vector<float> Tone(double hz, double dbfs, double seconds, double phase = 0) {
    std::vector<float> out(At(seconds) * 2);
    const double a = std::pow(10.0, dbfs / 20.0);
    for (size_t i = 0; i < out.size() / 2; ++i) {
        const float v =
            static_cast<float>(a * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate + phase));
        out[2 * i] = out[2 * i + 1] = v;
    }
    return out;
}

// Runs the bus in the mixer's 1024-frame buffers.
std::vector<float> Through(MasterBus& bus, std::vector<float> x) {
    for (size_t at = 0; at < x.size() / 2; at += 1024)
        bus.Process(x.data() + 2 * at, std::min<size_t>(1024, x.size() / 2 - at));
    return x;
}

double TruePeakDb(const std::vector<float>& x) {
    return loudness::Db(loudness::TruePeak(x.data(), x.size() / 2, 2));
}

size_t FullScale(const std::vector<float>& x) {
    return static_cast<size_t>(
        std::count_if(x.begin(), x.end(), [](float v) { return std::abs(v) >= 32767.0f / 32768.0f; }));
}

TEST(MasterBus, AQuietSignalPassesUnchangedOnlyDelayed) {
    MasterBus bus(kRate);
    const auto in = Tone(1000, -30, 2);
    const auto out = Through(bus, in);
    const size_t d = bus.Latency();
    EXPECT_LT(d, At(0.005)) << "the look-ahead is a few milliseconds";
    double worst = 0;
    for (size_t i = 0; i + d < in.size() / 2; ++i)
        worst = std::max(worst, std::abs(double(out[2 * (i + d)]) - in[2 * i]));
    EXPECT_LT(worst, 1e-5);
    EXPECT_NEAR(bus.LimiterGainDb(), 0.0, 1e-9);
    EXPECT_NEAR(bus.CompressorGainDb(), 0.0, 1e-9);
}

TEST(MasterBus, NothingPassesMinusOneDbtpOrReachesFullScale) {
    struct Case {
        const char* what;
        std::vector<float> signal;
    };
    // Peaks between the samples: a quarter-rate sine at 45 degrees reads 3 dB under its peak.
    auto between = Tone(kRate / 4.0, 2, 1, M_PI / 4);
    // A hard square-ish wave 6 dB over full scale, and a sum of loud tones with a bass under it.
    std::vector<float> square(At(1) * 2), sum(At(1) * 2), clicks(At(1) * 2, 0.0f);
    for (size_t i = 0; i < square.size() / 2; ++i) {
        const double t = static_cast<double>(i) / kRate;
        square[2 * i] = square[2 * i + 1] = std::sin(2 * M_PI * 220 * t) > 0 ? 2.0f : -2.0f;
        sum[2 * i] =
            static_cast<float>(0.9 * std::sin(2 * M_PI * 55 * t) + 0.8 * std::sin(2 * M_PI * 1234 * t) +
                               0.7 * std::sin(2 * M_PI * 4321 * t));
        sum[2 * i + 1] =
            static_cast<float>(0.9 * std::sin(2 * M_PI * 55 * t) - 0.8 * std::sin(2 * M_PI * 777 * t));
    }
    // Single-sample clicks at four times full scale, every 50 ms: the hardest transient.
    for (size_t i = At(0.1); i < clicks.size() / 2; i += At(0.05)) clicks[2 * i] = clicks[2 * i + 1] = 4.0f;
    std::vector<Case> cases = {{"peaks between samples", between},
                               {"a square wave 6 dB over", square},
                               {"loud tones summed", sum},
                               {"clicks at 4x full scale", clicks}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MasterBus bus(kRate);
        const auto out = Through(bus, c.signal);
        EXPECT_LE(TruePeakDb(out), MasterBus::kCeilingDbtp);
        EXPECT_EQ(FullScale(out), 0u);
    }
}

// Runs the bus a millisecond at a time and keeps the limiter's and the compressor's gain (dB)
// after each millisecond, in the output's time.
struct Trace {
    std::vector<double> limiter, compressor;
};
Trace Traced(MasterBus& bus, std::vector<float>& x) {
    Trace t;
    const size_t ms = At(0.001);
    for (size_t at = 0; at + ms <= x.size() / 2; at += ms) {
        bus.Process(x.data() + 2 * at, ms);
        t.limiter.push_back(bus.LimiterGainDb());
        t.compressor.push_back(bus.CompressorGainDb());
    }
    return t;
}

// A burst of noise, decaying like a shot, added at `at` seconds.
void AddShot(std::vector<float>& x, double at, double peak, uint64_t seed) {
    uint64_t state = seed;
    for (size_t i = 0; i < At(0.25) && At(at) + i < x.size() / 2; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const double noise = static_cast<double>(state >> 11) / 9007199254740992.0 * 2 - 1;
        const float v = static_cast<float>(peak * noise * std::exp(-static_cast<double>(i) / At(0.04)));
        x[2 * (At(at) + i)] += v;
        x[2 * (At(at) + i) + 1] += v;
    }
}

TEST(MasterBus, TheLimiterComesDownJustBeforeAPeakAndBackSmoothly) {
    // A quiet bed, and 10 ms of a tone 6 dB over the ceiling at 1 s.
    MasterBus bus(kRate);
    auto x = Tone(1000, -40, 3);
    const auto burst = Tone(3000, 5, 0.01);
    for (size_t i = 0; i < burst.size(); ++i) x[2 * At(1.0) + i] += burst[i];
    const Trace t = Traced(bus, x);
    EXPECT_LE(TruePeakDb(x), MasterBus::kCeilingDbtp);
    // The burst leaves the bus `Latency()` later; the gain may start down only the look-ahead
    // (3 ms) before that, and is down when the burst is out (by what the compressor left to do).
    const double out = 1000 + bus.Latency() * 1000.0 / kRate;
    const size_t before = static_cast<size_t>(out - MasterBus::kLookAheadSeconds * 1000 - 1);
    EXPECT_NEAR(t.limiter[before], 0.0, 1e-6);
    EXPECT_LT(t.limiter[static_cast<size_t>(out) + 1], -3.0);
    // Released smoothly: still down 20 ms after (no flutter with each wave), within 1 dB by 400 ms,
    // back in full by 1.5 s; never rising by more than 0.5 dB in a millisecond.
    EXPECT_LT(t.limiter[static_cast<size_t>(out) + 20], -2.0);
    EXPECT_GT(t.limiter[static_cast<size_t>(out) + 400], -1.0);
    EXPECT_NEAR(t.limiter[static_cast<size_t>(out) + 1500], 0.0, 0.05);
    double fastest = 0;
    for (size_t ms = 1; ms < t.limiter.size(); ++ms)
        fastest = std::max(fastest, t.limiter[ms] - t.limiter[ms - 1]);
    EXPECT_LT(fastest, 0.5);
}

TEST(MasterBus, ABedUnderRepeatedShotsDoesNotPump) {
    // Music at about -18 LUFS and a shot every 0.6 s peaking 2 dB over full scale. The limiter
    // must be back (within 1 dB) before each next shot, and the compressor may hold the mix down
    // but not swing with every shot: once settled, its gain moves by at most 1.5 dB from shot to
    // shot, and never by 0.5 dB within 10 ms (a swell that quick is heard as the mix breathing).
    MasterBus bus(kRate);
    const double seconds = 9;
    auto x = Tone(440, -19, seconds);
    for (double at = 1.0; at < seconds - 0.6; at += 0.6)
        AddShot(x, at, 1.26, static_cast<uint64_t>(at * 1000));
    const Trace t = Traced(bus, x);
    EXPECT_LE(TruePeakDb(x), MasterBus::kCeilingDbtp);
    EXPECT_EQ(FullScale(x), 0u);
    double limiterBeforeShot = 0, lowest = 0, highest = -100, swing = 0;
    for (double at = 1.6; at < seconds - 0.6; at += 0.6) {
        const size_t shot = static_cast<size_t>(std::lround(at * 1000));
        limiterBeforeShot = std::min(limiterBeforeShot, t.limiter[shot - 2]);
        if (at < 4.0) continue;  // settling
        for (size_t ms = shot; ms < shot + 600; ++ms) {
            lowest = std::min(lowest, t.compressor[ms]);
            highest = std::max(highest, t.compressor[ms]);
            swing = std::max(swing, std::abs(t.compressor[ms + 10] - t.compressor[ms]));
        }
    }
    std::printf("limiter before each shot >= %.2f dB; compressor %.2f to %.2f dB, swing %.3f dB per 10 ms\n",
                limiterBeforeShot, lowest, highest, swing);
    EXPECT_GT(limiterBeforeShot, -1.0);
    EXPECT_LT(highest - lowest, 1.5);
    EXPECT_LT(swing, 0.5);
}

}  // namespace
}  // namespace bm
