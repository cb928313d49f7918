// What the effects sound like, measured on the decoded files: the rifle cracks and the shotgun
// booms, the chainsaw buzzes steadily and sputters when empty, the blade swishes sweep.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "SoundsCommon.h"

namespace {

constexpr double kRate = 44100;

// Mono samples in -1..1 of a sound file, through the mixer the game uses.
std::vector<double> Load(const std::string& file) {
    const std::vector<int16_t> s = soundtest::Decode(file);
    std::vector<double> out(s.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = (s[2 * i] + s[2 * i + 1]) / 65536.0;
    return out;
}

size_t At(double seconds) { return static_cast<size_t>(seconds * kRate); }

void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk = 1;
            for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                const auto u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Energy per frequency bin of a Hann-windowed stretch, zero-padded; bin k is k * kRate / size Hz.
std::vector<double> BinEnergies(const std::vector<double>& x, size_t from, size_t to) {
    to = std::min(to, x.size());
    const size_t n = to > from ? to - from : 0;
    size_t size = 1;
    while (size < std::max<size_t>(n, 8192)) size <<= 1;
    std::vector<std::complex<double>> a(size);
    for (size_t i = 0; i < n; ++i) a[i] = x[from + i] * (0.5 - 0.5 * std::cos(2 * M_PI * i / n));
    Fft(a);
    std::vector<double> e(size / 2);
    for (size_t k = 0; k < e.size(); ++k) e[k] = std::norm(a[k]);
    return e;
}

double BinHz(const std::vector<double>& e, size_t k) { return k * kRate / (2.0 * e.size()); }

// Share of the stretch's energy between lo and hi Hz.
double Share(const std::vector<double>& x, double from, double to, double lo, double hi) {
    const auto e = BinEnergies(x, At(from), At(to));
    double in = 0, all = 0;
    for (size_t k = 1; k < e.size(); ++k) {
        all += e[k];
        const double hz = BinHz(e, k);
        if (hz >= lo && hz < hi) in += e[k];
    }
    return all > 0 ? in / all : 0;
}

double Centroid(const std::vector<double>& x, double from, double to) {
    const auto e = BinEnergies(x, At(from), At(to));
    double sum = 0, weighted = 0;
    for (size_t k = 1; k < e.size(); ++k) sum += e[k], weighted += e[k] * BinHz(e, k);
    return sum > 0 ? weighted / sum : 0;
}

// RMS in 10 ms windows.
std::vector<double> Envelope(const std::vector<double>& x, double from = 0, double to = 1e9) {
    std::vector<double> env;
    const size_t w = At(0.01);
    for (size_t i = At(from); i + w <= std::min(x.size(), At(to)); i += w) {
        double e = 0;
        for (size_t j = 0; j < w; ++j) e += x[i + j] * x[i + j];
        env.push_back(std::sqrt(e / w));
    }
    return env;
}

// Seconds until the sound last stands within 30 dB of its loudest moment.
double RingSeconds(const std::vector<double>& x, double to) {
    const auto env = Envelope(x, 0, to);
    const double peak = *std::max_element(env.begin(), env.end());
    size_t last = 0;
    for (size_t i = 0; i < env.size(); ++i)
        if (env[i] > peak * 0.0316) last = i;
    return (last + 1) * 0.01;
}

double Variation(const std::vector<double>& v) {
    double mean = 0, sq = 0;
    for (double a : v) mean += a;
    mean /= v.size();
    for (double a : v) sq += (a - mean) * (a - mean);
    return std::sqrt(sq / v.size()) / mean;
}

// The repetition rate that best explains a stretch: the strongest normalised autocorrelation
// for periods of 40 to 400 Hz.
double RepetitionHz(const std::vector<double>& x, double from, double to) {
    const size_t a = At(from), b = std::min(x.size(), At(to));
    double best = -1;
    size_t bestLag = 0;
    for (size_t lag = static_cast<size_t>(kRate / 400); lag <= static_cast<size_t>(kRate / 40); ++lag) {
        double num = 0, e0 = 0, e1 = 0;
        for (size_t i = a; i + lag < b; ++i) {
            num += x[i] * x[i + lag];
            e0 += x[i] * x[i];
            e1 += x[i + lag] * x[i + lag];
        }
        const double r = num / std::sqrt(e0 * e1 + 1e-12);
        if (r > best) best = r, bestLag = lag;
    }
    return bestLag ? kRate / bestLag : 0;
}

class SoundCharacter : public soundtest::MixerSuite {};

TEST_F(SoundCharacter, RifleCracksShotgunBoomsLongerAndLower) {
    const auto rifle = Load("Sound/RifleShot.mp3");
    const auto shotgun = Load("Sound/ShotgunShot.mp3");
    ASSERT_FALSE(rifle.empty());
    ASSERT_FALSE(shotgun.empty());
    // The first 15 ms: a rifle's report is a bright crack.
    const double rifleCrack = Share(rifle, 0, 0.015, 1600, 20000);
    EXPECT_GT(rifleCrack, 0.35);
    EXPECT_GT(rifleCrack, Share(shotgun, 0, 0.015, 1600, 20000) + 0.1);
    // The blast itself (the shotgun's pump comes later): the shotgun rolls on longer and lower.
    EXPECT_GT(RingSeconds(shotgun, 0.5), RingSeconds(rifle, 0.5) * 1.3);
    EXPECT_GT(Share(shotgun, 0.015, 0.3, 0, 400), Share(rifle, 0.015, 0.3, 0, 400));
    EXPECT_GT(shotgun.size(), rifle.size());
}

TEST_F(SoundCharacter, ChainsawBuzzesSteadilyAndSputtersWhenEmpty) {
    const auto saw = Load("Sound/Chainsaw.mp3");
    const auto empty = Load("Sound/ChainsawEmpty.mp3");
    ASSERT_FALSE(saw.empty());
    ASSERT_FALSE(empty.empty());
    const double seconds = saw.size() / kRate;
    // A running two-stroke at cutting speed, not an idling rumble.
    const double hz = RepetitionHz(saw, 0.3, 0.5);
    EXPECT_GT(hz, 80);
    EXPECT_LT(hz, 260);
    EXPECT_GT(Share(saw, 0.2, seconds - 0.2, 800, 8000), 0.3) << "an engine buzz is rich in upper partials";
    const auto running = Envelope(saw, 0.1, seconds - 0.1);
    EXPECT_LT(Variation(running), 0.25) << "the engine holds its note";
    // Out of fuel: it coughs unevenly and dies away.
    const auto dying = Envelope(empty);
    const size_t q = dying.size() / 4;
    const double first = std::accumulate(dying.begin(), dying.begin() + q, 0.0);
    const double last = std::accumulate(dying.end() - q, dying.end(), 0.0);
    EXPECT_LT(last, first * 0.5);
    EXPECT_GT(Variation(Envelope(empty, 0, 0.5)), Variation(running) * 1.5);
}

TEST_F(SoundCharacter, SwishesAreBandPassedNoiseSweeps) {
    for (const char* file : {"Sound/slash1.mp3", "Sound/slash2.mp3", "Sound/slash3.wav"}) {
        SCOPED_TRACE(file);
        const auto x = Load(file);
        ASSERT_FALSE(x.empty());
        const double len = x.size() / kRate;
        EXPECT_LT(len, 0.4) << "a swish is quick";
        const double early = Centroid(x, 0, len / 3), late = Centroid(x, 2 * len / 3, len);
        EXPECT_GT(std::max(early, late) / std::min(early, late), 1.4) << "the band sweeps";
        EXPECT_GT(Share(x, 0, len, 300, 9000), 0.8) << "air noise, neither rumble nor hiss";
        // Noise, not a tone: no single bin stands far above its neighbourhood.
        const auto e = BinEnergies(x, At(len / 3), At(2 * len / 3));
        const double peak = *std::max_element(e.begin(), e.end());
        double sum = 0;
        for (double v : e) sum += v;
        EXPECT_LT(peak / sum, 0.1);
    }
}

TEST_F(SoundCharacter, BlowsOnThePlayerCarryAboveTheRumble) {
    // A phone speaker gives little below a few hundred hertz: a blow must land with a smack there.
    for (const char* file :
         {"Sound/EnemyBluntAttack.mp3", "Sound/EnemyMetalAttack.mp3", "Sound/EnemyMetalPipeAttack.mp3"}) {
        SCOPED_TRACE(file);
        const auto x = Load(file);
        ASSERT_FALSE(x.empty());
        EXPECT_GT(Share(x, 0, 0.06, 400, 8000), 0.15);
    }
}

TEST_F(SoundCharacter, EveryBattleLoopRunsAMinuteWithoutRepeatingItself) {
    // A battle takes minutes: its loop lasts at least 60 s, and is not one short phrase played over
    // and over (the same bars again would correlate with themselves almost perfectly).
    for (int area = 1; area <= 6; ++area) {
        const std::string file = "Sound/Level" + std::to_string(area) + ".mp3";
        SCOPED_TRACE(file);
        const auto x = Load(file);
        ASSERT_FALSE(x.empty());
        const double seconds = x.size() / kRate;
        EXPECT_GE(seconds, 60.0);
        // Autocorrelation of the loop at a quarter of the rate, through the FFT.
        std::vector<double> y(x.size() / 4);
        for (size_t i = 0; i < y.size(); ++i)
            y[i] = (x[4 * i] + x[4 * i + 1] + x[4 * i + 2] + x[4 * i + 3]) / 4;
        size_t size = 1;
        while (size < 2 * y.size()) size <<= 1;
        std::vector<std::complex<double>> a(size);
        for (size_t i = 0; i < y.size(); ++i) a[i] = y[i];
        Fft(a);
        for (auto& v : a) v = std::norm(v);
        Fft(a);  // the spectrum of a power spectrum is the autocorrelation, reversed
        const double rate = kRate / 4;
        const double zero = a[0].real();
        double worst = 0, worstAt = 0;
        for (size_t lag = static_cast<size_t>(4 * rate); lag + static_cast<size_t>(4 * rate) < y.size();
             ++lag) {
            const double r = a[(size - lag) % size].real() / zero * y.size() / (y.size() - lag);
            if (r > worst) worst = r, worstAt = lag / rate;
        }
        EXPECT_LT(worst, 0.9) << "repeats itself after " << worstAt << " s";
        std::printf("%s: %.1f s, most alike itself %.2f after %.1f s\n", file.c_str(), seconds, worst,
                    worstAt);
    }
}

}  // namespace
