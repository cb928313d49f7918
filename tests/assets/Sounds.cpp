// The generated sounds: every file the game plays exists, decodes through the mixer the game uses,
// is neither silent nor clipped, and every music loop repeats without a click at its seam.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SoundsCommon.h"

namespace {

namespace fs = std::filesystem;

using soundtest::Decode;
using soundtest::ManifestSounds;

bool IsMusic(const std::string& file) {
    return file.find("/Level") != std::string::npos || file.find("MainMenu") != std::string::npos;
}

class Mixer : public soundtest::MixerSuite {};

TEST(SoundFiles, ManifestListsTheGameSounds) {
    const auto files = ManifestSounds();
    EXPECT_EQ(files.size(), 40u);
    EXPECT_NE(std::find(files.begin(), files.end(), "Sound/Pressed.wav"), files.end());
}

TEST_F(Mixer, EverySoundDecodesAndIsAudible) {
    for (const auto& file : ManifestSounds()) {
        SCOPED_TRACE(file);
        const auto pcm = Decode(file);
        ASSERT_FALSE(pcm.empty()) << Mix_GetError();
        int peak = 0;
        size_t clipped = 0;
        for (int16_t v : pcm) {
            peak = std::max(peak, std::abs(static_cast<int>(v)));
            if (std::abs(static_cast<int>(v)) >= 32700) ++clipped;
        }
        EXPECT_GT(peak, 8000) << "too quiet to hear";
        EXPECT_LT(clipped, pcm.size() / 1000 + 1) << "clipped";
        const double seconds = static_cast<double>(pcm.size()) / 2 / 44100;
        if (IsMusic(file)) {
            EXPECT_GT(seconds, 10.0);
        } else {
            EXPECT_LT(seconds, 2.0) << "an effect should be short";
            EXPECT_GT(seconds, 0.02);
        }
    }
}

// The step from the last sample back to the first must look like any step inside the loop: no
// larger than the 99.9th percentile of the steps between neighbouring samples.
void ExpectSeamless(const std::string& file) {
    SCOPED_TRACE(file);
    const auto pcm = Decode(file);
    ASSERT_GT(pcm.size(), 4000u);
    const size_t frames = pcm.size() / 2;
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<int> steps;
        steps.reserve(frames);
        for (size_t i = 1; i < frames; ++i)
            steps.push_back(std::abs(pcm[i * 2 + ch] - pcm[(i - 1) * 2 + ch]));
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        const int p999 = steps[steps.size() * 999 / 1000];
        const int seam = std::abs(pcm[ch] - pcm[(frames - 1) * 2 + ch]);
        EXPECT_LE(seam, p999) << "channel " << ch;
        // Decoders that ignore the encoder's delay start with silence, which would gap every repeat.
        int leading = 0;
        while (leading < 2000 && std::abs(pcm[leading * 2 + ch]) < 8) ++leading;
        EXPECT_LT(leading, 200) << "silence at the start of the loop";
    }
}

TEST_F(Mixer, MusicLoopsJoinWithoutAClick) {
    for (const auto& file : ManifestSounds())
        if (IsMusic(file)) ExpectSeamless(file);
}

TEST_F(Mixer, TheChainsawMotorLoopJoinsWithoutAClick) { ExpectSeamless("Sound/Chainsaw.mp3"); }

TEST(SoundGenerator, WritesTheSameBytesEveryRun) {
    const fs::path tool = fs::path(BM_BUILD_DIR) / "soundgen";
    ASSERT_TRUE(fs::exists(tool));
    const fs::path out = fs::temp_directory_path() / ("bm-soundgen-" + std::to_string(::getpid()));
    const std::string cmd = "'" + tool.string() + "' '" + out.string() + "' 4 > /dev/null";
    rusage before{}, after{};
    getrusage(RUSAGE_CHILDREN, &before);
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    getrusage(RUSAGE_CHILDREN, &after);
    // The whole set in under 15 s on two cores: at most 30 s of processor time, however busy the
    // machine running the tests is.
    auto seconds = [](const rusage& r) {
        return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
               static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
    };
#ifndef __SANITIZE_ADDRESS__  // the sanitizers slow the tool two to three times: no speed to judge there
    EXPECT_LT(seconds(after) - seconds(before), 30.0) << "soundgen takes too long";
#else
    (void)seconds;
#endif
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const auto& file : ManifestSounds()) {
        SCOPED_TRACE(file);
        EXPECT_EQ(bytes(out / file), bytes(fs::path(BM_ASSETS_DIR) / file));
    }
    fs::remove_all(out);
}

TEST(SoundGenerator, FailsCleanlyNamingWhereItCannotWrite) {
    const fs::path tool = fs::path(BM_BUILD_DIR) / "soundgen";
    char tmpl[] = "/tmp/bm-sound-bad-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const fs::path dir = tmpl;
    // A plain file stands where the output folder should go.
    std::ofstream(dir / "blocked") << "not a folder";
    const fs::path log = dir / "log.txt";
    const std::string cmd =
        "'" + tool.string() + "' '" + (dir / "blocked").string() + "' 2 2> '" + log.string() + "'";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "the tool crashed instead of reporting";
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("blocked"), std::string::npos) << text;
    fs::remove_all(dir);
}

}  // namespace
