#include "Level.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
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

// The decoded samples lined up with the clip they came from: the decoder's output starts with the
// encoder's delay, which a player's gapless decoder trims. Short sounds measure differently when
// shifted against the meter's 100 ms blocks, so the comparison must be like for like.
Clip Aligned(const std::vector<float>& decoded, const Clip& original) {
    const size_t ch = static_cast<size_t>(original.channels);
    const size_t frames = original.Frames(), have = decoded.size() / ch;
    const size_t window = std::min<size_t>(frames, 8192);
    size_t best = 0;
    double bestScore = -1e300;
    for (size_t lag = 0; lag < 3000 && lag + window <= have; ++lag) {
        double score = 0;
        for (size_t i = 0; i < window; ++i) score += decoded[(i + lag) * ch] * original.pcm[i * ch];
        if (score > bestScore) bestScore = score, best = lag;
    }
    Clip out;
    out.channels = original.channels;
    out.loop = original.loop;
    const size_t keep = std::min(frames, have - std::min(have, best));
    out.pcm.assign(decoded.begin() + static_cast<long>(best * ch),
                   decoded.begin() + static_cast<long>((best + keep) * ch));
    return out;
}

void Gain(Clip& clip, double db) {
    const double g = DbGain(db);
    for (float& v : clip.pcm) v = static_cast<float>(v * g);
}

}  // namespace

Level Measure(const Clip& clip) {
    const double twice = clip.channels == 1 ? 10.0 * std::log10(2.0) : 0.0;
    // A loop plays on and on, a one-shot on its own.
    const auto meter = clip.loop ? loudness::Integrated : loudness::OneShot;
    return {meter(clip.pcm.data(), clip.Frames(), clip.channels, kRate) + twice,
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

void CheckAgainstPlan(const Clip& clip, const SoundFile& sound, double roomDb, double liftLu) {
    const ClassLevel& level = LevelOf(sound.cls);
    const Level got = Measure(clip);
    auto fail = [&sound](const std::string& why) { throw std::runtime_error(sound.path + ": " + why); };
    if (clip.loop != sound.Loops())
        fail(sound.Loops() ? "its class loops, the clip does not" : "a loop in a one-shot class");
    if (std::abs(got.lufs - level.targetLufs - liftLu) > kLevelAccuracy)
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
    // The encoder's low-pass takes a little of the top that the loudness weighting counts, and
    // its ringing can lift a transient: both are read off the decoded file and made up for. The
    // closest file whose peak holds is kept.
    // A music loop's first try already allows for what the encoder takes from it (about 0.45 LU at
    // its rate): the long files are encoded once instead of twice.
    double room = kEncoderRoomDb, lift = sound.Music() ? 0.45 : 0.0;
    std::vector<uint8_t> best;
    double bestMiss = 1e9;
    for (int attempt = 0; attempt < 5; ++attempt) {
        Clip clip = made;
        ClassLevel aim = level;
        aim.targetLufs += lift;
        LevelToPlan(clip, aim, room);
        CheckAgainstPlan(clip, sound, room, lift);
        if (wav) return EncodeWav(clip);
        std::vector<uint8_t> bytes = EncodeMp3(clip);
        const Level got = Measure(Aligned(DecodeMp3(bytes, clip.channels), clip));
        const double miss = std::abs(got.lufs - level.targetLufs);
        if (got.truePeakDb <= level.ceilingDbtp - 0.1) {
            if (miss < bestMiss) bestMiss = miss, best = std::move(bytes);
            if (miss <= 0.15) break;
            lift += 0.8 * (level.targetLufs - got.lufs);
        } else {
            room += got.truePeakDb - (level.ceilingDbtp - 0.1) + 0.1;
        }
    }
    if (best.empty() || bestMiss > 0.5)
        throw std::runtime_error(sound.path + ": the encoded file keeps missing its class");
    return best;
}

}  // namespace soundgen
