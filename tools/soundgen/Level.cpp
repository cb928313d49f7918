#include "Level.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "Dsp.h"
#include "Loudness.h"

namespace soundgen {
namespace {

// How close a sound gets to its target loudness before the file is written.
constexpr double kLevelAccuracy = 0.2;

// Look-ahead limiter: the gain falls ahead of a peak over `look` samples, never lets the peak
// pass `ceiling`, and recovers over about 60 ms. On a loop every index wraps, and the recovery
// runs twice round so the gain at the seam is the one the loop itself leads into.
void Limit(Clip& clip, double ceiling) {
    const size_t n = clip.Frames();
    const std::vector<double> peak =
        loudness::PeakEnvelope(clip.pcm.data(), n, clip.channels, clip.loop, ceiling);
    const size_t look = static_cast<size_t>(Samples(0.0015));
    auto wrap = [n, &clip](long i) -> long {
        const long m = static_cast<long>(n);
        if (clip.loop) return ((i % m) + m) % m;
        return i;
    };
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = peak[i] > ceiling ? ceiling / peak[i] : 1.0;
    // The lowest need within the next `look` samples (so the gain is down before the peak).
    std::vector<double> ahead(n, 1.0);
    for (size_t i = 0; i < n; ++i) {
        double g = 1.0;
        for (size_t k = 0; k <= look; ++k) {
            const long j = wrap(static_cast<long>(i + k));
            if (j >= static_cast<long>(n)) break;
            g = std::min(g, need[static_cast<size_t>(j)]);
        }
        ahead[i] = g;
    }
    const double recover = 1.0 - std::exp(-1.0 / (0.06 * kRate));
    std::vector<double> held(n, 1.0);
    double g = 1.0;
    for (size_t round = 0; round < (clip.loop ? 2u : 1u); ++round) {
        for (size_t i = 0; i < n; ++i) {
            g = std::min(ahead[i], g + (1.0 - g) * recover);
            held[i] = g;
        }
    }
    // A moving mean over the look-ahead smooths the fall into a ramp; each sample's mean still
    // stays under its own need, because every gain in the window already saw it coming.
    const int ch = clip.channels;
    std::vector<double> smooth(n);
    for (size_t i = 0; i < n; ++i) {
        double sum = 0;
        size_t count = 0;
        for (size_t k = 0; k <= look; ++k) {
            const long j = wrap(static_cast<long>(i) - static_cast<long>(k));
            // Before the start there is only silence: the gain there already stands at the first one.
            sum += held[static_cast<size_t>(std::max(j, 0L))];
            ++count;
        }
        smooth[i] = sum / static_cast<double>(count);
    }
    for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < ch; ++c) {
            float& v = clip.pcm[i * static_cast<size_t>(ch) + static_cast<size_t>(c)];
            v = static_cast<float>(v * smooth[i]);
        }
}

void Gain(Clip& clip, double db) {
    const double g = DbGain(db);
    for (float& v : clip.pcm) v = static_cast<float>(v * g);
}

}  // namespace

Level Measure(const Clip& clip) {
    const double twice = clip.channels == 1 ? 10.0 * std::log10(2.0) : 0.0;
    return {loudness::Integrated(clip.pcm.data(), clip.Frames(), clip.channels, kRate) + twice,
            loudness::Db(loudness::TruePeak(clip.pcm.data(), clip.Frames(), clip.channels))};
}

void LevelToPlan(Clip& clip, const ClassLevel& level, double roomDb) {
    const double ceiling = DbGain(level.ceilingDbtp - roomDb);
    // Limiting takes off loudness, so level again after it until both hold.
    for (int round = 0; round < 16; ++round) {
        const Level now = Measure(clip);
        if (now.lufs <= -70) throw std::runtime_error("silent clip");
        Gain(clip, level.targetLufs - now.lufs);
        // A little under the ceiling: the limited product rings a hair above its gain's promise.
        if (Measure(clip).truePeakDb > loudness::Db(ceiling)) Limit(clip, ceiling * 0.95);
        const Level after = Measure(clip);
        if (std::abs(after.lufs - level.targetLufs) < 0.1 && after.truePeakDb <= loudness::Db(ceiling))
            return;
    }
}

void CheckAgainstPlan(const Clip& clip, const SoundFile& sound, double roomDb) {
    const ClassLevel& level = LevelOf(sound.cls);
    const Level got = Measure(clip);
    auto fail = [&sound](const std::string& why) { throw std::runtime_error(sound.path + ": " + why); };
    if (clip.loop != sound.Loops())
        fail(sound.Loops() ? "its class loops, the clip does not" : "a loop in a one-shot class");
    if (std::abs(got.lufs - level.targetLufs) > kLevelAccuracy)
        fail("loudness " + std::to_string(got.lufs) + " LUFS, the " + level.name + " class wants " +
             std::to_string(level.targetLufs));
    if (got.truePeakDb > level.ceilingDbtp - roomDb + 0.05)
        fail("true peak " + std::to_string(got.truePeakDb) + " dBTP over the ceiling");
    if (sound.Music()) {
        const double share = loudness::ShareAbove(250, clip.pcm.data(), clip.Frames(), clip.channels, kRate);
        if (share < kMusicShareAbove250 + 0.05)
            fail("only " + std::to_string(share) + " of the energy above 250 Hz");
    }
}

std::vector<uint8_t> EncodeToPlan(const Clip& made, const SoundFile& sound, bool wav) {
    const ClassLevel& level = LevelOf(sound.cls);
    double room = kEncoderRoomDb;
    for (int attempt = 0; attempt < 4; ++attempt) {
        Clip clip = made;
        LevelToPlan(clip, level, room);
        CheckAgainstPlan(clip, sound, room);
        if (wav) return EncodeWav(clip);
        std::vector<uint8_t> bytes = EncodeMp3(clip);
        const std::vector<float> heard = DecodeMp3(bytes, clip.channels);
        const double peak = loudness::Db(loudness::TruePeak(
            heard.data(), heard.size() / static_cast<size_t>(clip.channels), clip.channels));
        if (peak <= level.ceilingDbtp - 0.1) return bytes;
        room += peak - (level.ceilingDbtp - 0.1) + 0.1;
    }
    throw std::runtime_error(sound.path + ": the encoder keeps lifting its peaks over the ceiling");
}

}  // namespace soundgen
