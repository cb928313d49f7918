// The mix: every sound the game ships, decoded by the mixer the game plays it through, meets its
// class in the loudness plan. The meter itself is checked first, on signals whose loudness and
// peak are known from their construction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../../tools/soundgen/Loudness.h"
#include "../../tools/soundgen/Plan.h"
#include "SoundsCommon.h"

namespace {

constexpr double kRate = 44100;

// A sine of the given peak level (dBFS) and frequency on `channels` channels, interleaved.
std::vector<float> Sine(double hz, double dbfs, double seconds, int channels, double phase = 0) {
    const size_t n = static_cast<size_t>(seconds * kRate);
    const double a = std::pow(10.0, dbfs / 20.0);
    std::vector<float> out(n * static_cast<size_t>(channels));
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] =
                static_cast<float>(a * std::sin(2 * M_PI * hz * static_cast<double>(i) / kRate + phase));
    return out;
}

double Lufs(const std::vector<float>& x, int channels) {
    return loudness::Integrated(x.data(), x.size() / static_cast<size_t>(channels), channels, kRate);
}

void Append(std::vector<float>& to, const std::vector<float>& more) {
    to.insert(to.end(), more.begin(), more.end());
}

struct MeterCase {
    const char* what;
    std::vector<float> signal;
    int channels;
    double lufs;  // expected integrated loudness
};

TEST(LoudnessMeter, ReadsSignalsOfKnownLoudness) {
    // A 1 kHz sine at 0 dBFS on one channel reads -3.01 LUFS (the K-weighting is close to unity at
    // 1 kHz and the -0.691 offset cancels it); the same on both channels adds 3.01 LU.
    std::vector<float> toneThenSilence = Sine(1000, -20, 5, 2);
    Append(toneThenSilence, std::vector<float>(static_cast<size_t>(5 * kRate) * 2, 0.0f));
    std::vector<float> loudThenQuiet = Sine(1000, -20, 10, 1);
    Append(loudThenQuiet, Sine(1000, -40, 10, 1));
    std::vector<float> twoLevels = Sine(1000, -20, 10, 1);
    Append(twoLevels, Sine(1000, -26, 10, 1));
    const std::vector<MeterCase> cases = {
        {"1 kHz at -20 dBFS, mono", Sine(1000, -20, 10, 1), 1, -23.01},
        {"1 kHz at -20 dBFS, stereo", Sine(1000, -20, 10, 2), 2, -20.0},
        {"1 kHz at 0 dBFS, mono", Sine(1000, 0, 10, 1), 1, -3.01},
        // Blocks step by 100 ms: the 47 blocks inside the 5 s tone count, and so do the three that
        // run out into the silence (3/4, 2/4 and 1/4 tone); the silent ones fall under the gate.
        {"silence after the tone falls under the absolute gate", toneThenSilence, 2,
         -20.0 + 10 * std::log10(48.5 / 50)},
        // 20 LU down: under the relative gate, so only the loud half and the three blocks of the
        // change count.
        {"a quiet stretch under the relative gate", loudThenQuiet, 1,
         -23.01 + 10 * std::log10((97 + 1.5 + 1.5 * 0.01) / 100)},
        // 6 LU down: above the gate, so all 197 blocks count, 97 loud, 97 quiet and three between.
        {"a quieter stretch above the relative gate", twoLevels, 1,
         -23.01 + 10 * std::log10((98.5 + 98.5 * 0.2512) / 197)},
    };
    for (const MeterCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(Lufs(c.signal, c.channels), c.lufs, 0.05);
    }
}

TEST(LoudnessMeter, AOneShotCountsAsHeardOnItsOwn) {
    // 100 ms of tone played on its own lies whole in four 400 ms blocks and in no other: each
    // reads a quarter of the tone's power, 6.02 LU under it.
    const auto burst = Sine(1000, -20, 0.1, 2);
    EXPECT_NEAR(loudness::OneShot(burst.data(), burst.size() / 2, 2, kRate), -20.0 - 6.02, 0.05);
    // Started 50 ms later it straddles two steps: three blocks hold it whole, two hold half of it,
    // and all five count.
    auto later = std::vector<float>(static_cast<size_t>(0.05 * kRate) * 2, 0.0f);
    Append(later, burst);
    EXPECT_NEAR(loudness::OneShot(later.data(), later.size() / 2, 2, kRate),
                -20.0 + 10 * std::log10((3 * 0.25 + 2 * 0.125) / 5), 0.05);
    // A long tone: 97 whole blocks and three part blocks at each end (3 whole ones' worth).
    const auto tone = Sine(1000, -20, 10, 2);
    EXPECT_NEAR(loudness::OneShot(tone.data(), tone.size() / 2, 2, kRate),
                -20.0 + 10 * std::log10(100.0 / 103), 0.05);
}

TEST(LoudnessMeter, KWeightingAt48kHzIsTheStandardFilter) {
    // The coefficients the standard lists for 48 kHz.
    const auto k = loudness::KWeighting(48000);
    const double shelf[] = {1.53512485958697, -2.69169618940638, 1.19839281085285, -1.69065929318241,
                            0.73248077421585};
    const double highPass[] = {1.0, -2.0, 1.0, -1.99004745483398, 0.99007225036621};
    const double got[2][5] = {{k[0].b0, k[0].b1, k[0].b2, k[0].a1, k[0].a2},
                              {k[1].b0, k[1].b1, k[1].b2, k[1].a1, k[1].a2}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(got[0][i], shelf[i], 1e-10) << "shelf " << i;
        EXPECT_NEAR(got[1][i], highPass[i], 1e-10) << "high-pass " << i;
    }
}

TEST(LoudnessMeter, HighPassIgnoresRumbleAndShelfLiftsTheTop) {
    // The low stage removes what the ear barely hears (about -13 dB at 20 Hz); the shelf gives
    // about +4 dB at 10 kHz, where 1 kHz already has +0.7 dB.
    EXPECT_NEAR(Lufs(Sine(20, -20, 10, 1), 1), -23.01 - 0.7 - 13.3, 0.5);
    EXPECT_NEAR(Lufs(Sine(10000, -20, 10, 1), 1), -23.01 - 0.7 + 4.0, 0.3);
    EXPECT_LE(Lufs(std::vector<float>(44100, 0.0f), 1), -70.0);
}

TEST(LoudnessMeter, TruePeakFindsPeaksBetweenSamples) {
    // A quarter-rate sine started at 45 degrees: every sample is at 0.707 of the peak, so the
    // samples read -3 dB while the wave reaches the full peak between them.
    const auto between = Sine(kRate / 4, -6, 1, 1, M_PI / 4);
    double samplePeak = 0;
    for (float v : between) samplePeak = std::max(samplePeak, static_cast<double>(std::abs(v)));
    EXPECT_NEAR(loudness::Db(samplePeak), -9.01, 0.05);
    EXPECT_NEAR(loudness::Db(loudness::TruePeak(between.data(), between.size(), 1)), -6.0, 0.5);
    // A slow sine has its peak on (or next to) a sample.
    const auto slow = Sine(997, -3, 1, 2);
    EXPECT_NEAR(loudness::Db(loudness::TruePeak(slow.data(), slow.size() / 2, 2)), -3.0, 0.05);
}

TEST(LoudnessMeter, SplitsEnergyAt250Hz) {
    // A phone speaker's view: a bass note is all below, a voice-range note all above, and an
    // equal mix of the two half and half.
    const auto low = Sine(60, -10, 2, 1), high = Sine(1000, -10, 2, 1);
    std::vector<float> both(low.size());
    for (size_t i = 0; i < low.size(); ++i) both[i] = low[i] + high[i];
    EXPECT_LT(loudness::ShareAbove(250, low.data(), low.size(), 1, kRate), 0.01);
    EXPECT_GT(loudness::ShareAbove(250, high.data(), high.size(), 1, kRate), 0.99);
    EXPECT_NEAR(loudness::ShareAbove(250, both.data(), both.size(), 1, kRate), 0.5, 0.02);
}

// ---- the shipped sounds

std::vector<float> DecodeFloat(const std::string& file) {
    const std::vector<int16_t> s = soundtest::Decode(file);
    std::vector<float> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) out[i] = static_cast<float>(s[i] / 32768.0);
    return out;
}

class SoundLevels : public soundtest::MixerSuite {};

TEST_F(SoundLevels, EveryShippedSoundHasAClassInThePlan) {
    const auto files = soundtest::ManifestSounds();
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) EXPECT_NE(soundgen::FindSound(file), nullptr) << file;
    for (const auto& s : soundgen::AllSounds())
        EXPECT_NE(std::find(files.begin(), files.end(), s.path), files.end()) << s.path << " is not shipped";
}

TEST_F(SoundLevels, EverySoundMeetsItsClass) {
    std::printf("%-31s %-9s %7s %7s %9s\n", "file", "class", "LUFS", "dBTP", ">250 Hz");
    for (const auto& file : soundtest::ManifestSounds()) {
        SCOPED_TRACE(file);
        const soundgen::SoundFile* plan = soundgen::FindSound(file);
        ASSERT_NE(plan, nullptr);
        const soundgen::ClassLevel& level = soundgen::LevelOf(plan->cls);
        const std::vector<float> pcm = DecodeFloat(file);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        const size_t frames = pcm.size() / 2;
        // A loop plays on and on; an effect is heard on its own, silence around it.
        const double lufs = plan->Loops() ? loudness::Integrated(pcm.data(), frames, 2, kRate)
                                          : loudness::OneShot(pcm.data(), frames, 2, kRate);
        const double peak = loudness::Db(loudness::TruePeak(pcm.data(), frames, 2));
        const double above = loudness::ShareAbove(250, pcm.data(), frames, 2, kRate);
        std::printf("%-31s %-9s %7.2f %7.2f %9.2f\n", file.c_str(), level.name, lufs, peak, above);
        EXPECT_NEAR(lufs, level.targetLufs, soundgen::kLoudnessTolerance);
        EXPECT_LE(peak, level.ceilingDbtp);
        const size_t clipped = static_cast<size_t>(std::count_if(
            pcm.begin(), pcm.end(), [](float v) { return std::abs(v) >= 32767.0f / 32768.0f; }));
        EXPECT_EQ(clipped, 0u) << "samples at full scale";
        if (plan->Music()) {
            EXPECT_GE(above, soundgen::kMusicShareAbove250) << "a phone speaker loses the tune";
        } else {
            // An effect answers at once: sound (above -60 dBFS) within its first 20 ms.
            size_t first = 0;
            while (first < frames && std::abs(pcm[2 * first]) < 0.001f &&
                   std::abs(pcm[2 * first + 1]) < 0.001f)
                ++first;
            EXPECT_LT(static_cast<double>(first) / kRate, 0.020) << "silence at the start";
        }
    }
}

TEST_F(SoundLevels, WeaponsAndBlowsKeepTheirWeightOnASmallSpeaker) {
    // A weapon or a blow that is all rumble vanishes on a phone: through a 300 Hz high-pass it may
    // lose at most 3 LU of its loudness.
    std::printf("%-31s %7s %7s %6s\n", "file", "LUFS", "300 Hz", "loss");
    for (const auto& file : soundtest::ManifestSounds()) {
        const soundgen::SoundFile* plan = soundgen::FindSound(file);
        ASSERT_NE(plan, nullptr) << file;
        if (!soundgen::MustCarryOnSmallSpeaker(plan->cls)) continue;
        SCOPED_TRACE(file);
        const std::vector<float> pcm = DecodeFloat(file);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        const size_t frames = pcm.size() / 2;
        const double full = loudness::OneShot(pcm.data(), frames, 2, kRate);
        const std::vector<float> small = loudness::HighPassed(300, pcm.data(), frames, 2, kRate);
        const double thin = loudness::OneShot(small.data(), frames, 2, kRate);
        std::printf("%-31s %7.2f %7.2f %6.2f\n", file.c_str(), full, thin, full - thin);
        EXPECT_LE(full - thin, 3.0) << "lost on a small speaker";
    }
}

}  // namespace
