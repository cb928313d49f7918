#pragma once
// Helpers of the sound tests: the manifest's sound rows, and the mixer the game plays them through.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace soundtest {

inline std::vector<std::string> ManifestSounds() {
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

/// Decoded interleaved stereo samples of a file, as the game would hear them; empty when it fails.
inline std::vector<int16_t> Decode(const std::string& file) {
    Mix_Chunk* chunk = Mix_LoadWAV((std::string(BM_ASSETS_DIR) + "/" + file).c_str());
    if (!chunk) return {};
    const auto* s = reinterpret_cast<const int16_t*>(chunk->abuf);
    std::vector<int16_t> out(s, s + chunk->alen / 2);
    Mix_FreeChunk(chunk);
    return out;
}

/// Opens the mixer on the dummy driver for the whole suite, the way the game opens it.
class MixerSuite : public ::testing::Test {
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
};

}  // namespace soundtest
