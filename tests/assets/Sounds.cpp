// The generated sounds: every file the game plays exists, decodes through the mixer the game uses,
// is neither silent nor clipped, and every music loop repeats without a click at its seam.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ManifestSounds() {
  std::ifstream in(BM_MANIFEST);
  std::vector<std::string> files;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string path, kind;
    std::getline(row, path, '\t');
    std::getline(row, kind, '\t');
    if (kind == "sound") files.push_back(path);
  }
  return files;
}

bool IsMusic(const std::string& file) {
  return file.find("/Level") != std::string::npos || file.find("MainMenu") != std::string::npos;
}

class Mixer : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  // Decoded interleaved stereo samples of a file, as the game would hear them.
  static std::vector<int16_t> Decode(const std::string& file) {
    Mix_Chunk* chunk = Mix_LoadWAV((std::string(BM_ASSETS_DIR) + "/" + file).c_str());
    if (!chunk) return {};
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    std::vector<int16_t> out(s, s + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return out;
  }
};

TEST(SoundFiles, ManifestListsTheGameSounds) {
  const auto files = ManifestSounds();
  EXPECT_EQ(files.size(), 24u);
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

TEST_F(Mixer, MusicLoopsJoinWithoutAClick) {
  for (const auto& file : ManifestSounds()) {
    if (!IsMusic(file)) continue;
    SCOPED_TRACE(file);
    const auto pcm = Decode(file);
    ASSERT_GT(pcm.size(), 4000u);
    const size_t frames = pcm.size() / 2;
    // The step from the last sample back to the first must look like any step inside the music:
    // no larger than the 99.9th percentile of the steps between neighbouring samples.
    for (int ch = 0; ch < 2; ++ch) {
      std::vector<int> steps;
      steps.reserve(frames);
      for (size_t i = 1; i < frames; ++i) steps.push_back(std::abs(pcm[i * 2 + ch] - pcm[(i - 1) * 2 + ch]));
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
}

TEST(SoundGenerator, WritesTheSameBytesEveryRun) {
  const fs::path tool = fs::path(BM_BUILD_DIR) / "soundgen";
  ASSERT_TRUE(fs::exists(tool));
  const fs::path out = fs::temp_directory_path() / ("bm-soundgen-" + std::to_string(::getpid()));
  const std::string cmd = "'" + tool.string() + "' '" + out.string() + "' 4 > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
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
  const std::string cmd = "'" + tool.string() + "' '" + (dir / "blocked").string() + "' 2 2> '" + log.string() + "'";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << "the tool crashed instead of reporting";
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(log);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("blocked"), std::string::npos) << text;
  fs::remove_all(dir);
}

}  // namespace
