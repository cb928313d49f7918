// soundgen OUTDIR: writes every sound file of the game into OUTDIR/Sound, the same bytes on every run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Sounds.h"

namespace soundgen {

const std::vector<SoundFile>& AllSounds() {
    static const std::vector<SoundFile> kSounds = {
        {"Sound/ChaChing.mp3", "ChaChing"},
        {"Sound/Chainsaw.mp3", "Chainsaw"},
        {"Sound/ChainsawEmpty.mp3", "ChainsawEmpty"},
        {"Sound/Click.mp3", "Click"},
        {"Sound/EnemyBluntAttack.mp3", "EnemyBluntAttack"},
        {"Sound/EnemyMetalAttack.mp3", "EnemyMetalAttack"},
        {"Sound/EnemyMetalPipeAttack.mp3", "EnemyMetalPipeAttack"},
        {"Sound/EnemySlashAttack.mp3", "EnemySlashAttack"},
        {"Sound/Error.mp3", "Error"},
        {"Sound/Fade.mp3", "Fade"},
        {"Sound/Pressed.mp3", "Pressed"},
        {"Sound/Pressed.wav", "PressedWav"},
        {"Sound/RifleShot.mp3", "RifleShot"},
        {"Sound/ShotgunShot.mp3", "ShotgunShot"},
        {"Sound/slash1.mp3", "slash1"},
        {"Sound/slash2.mp3", "slash2"},
        {"Sound/slash3.wav", "slash3"},
        {"Sound/MainMenu.mp3", "MainMenu", true},
        {"Sound/Level1.mp3", "Level1", true},
        {"Sound/Level2.mp3", "Level2", true},
        {"Sound/Level3.mp3", "Level3", true},
        {"Sound/Level4.mp3", "Level4", true},
        {"Sound/Level5.mp3", "Level5", true},
        {"Sound/Level6.mp3", "Level6", true},
    };
    return kSounds;
}

}  // namespace soundgen

int main(int argc, char** argv) {
    using namespace soundgen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR [THREADS]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::max(1, std::atoi(argv[2])))
                                      : std::max(2u, std::thread::hardware_concurrency());
    std::error_code error;
    std::filesystem::create_directories(out / "Sound", error);
    if (error) {
        std::fprintf(stderr, "soundgen: cannot make %s: %s\n", (out / "Sound").string().c_str(),
                     error.message().c_str());
        return 1;
    }
    const auto& sounds = AllSounds();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex logLock;
    auto worker = [&] {
        for (size_t i = next++; i < sounds.size(); i = next++) {
            const SoundFile& s = sounds[i];
            try {
                const Clip clip = s.music ? MakeMusic(s.recipe) : MakeEffect(s.recipe);
                if (clip.pcm.empty()) throw std::runtime_error("no recipe for " + s.path);
                const bool wav = s.path.size() > 4 && s.path.compare(s.path.size() - 4, 4, ".wav") == 0;
                WriteFileAtomically(out / s.path, wav ? EncodeWav(clip) : EncodeMp3(clip));
            } catch (const std::exception& e) {
                std::lock_guard<std::mutex> hold(logLock);
                std::fprintf(stderr, "soundgen: %s\n", e.what());
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::min<unsigned>(threads, static_cast<unsigned>(sounds.size())); ++t)
        pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failed) return 1;
    std::printf("soundgen: wrote %zu sounds\n", sounds.size());
    return 0;
}
