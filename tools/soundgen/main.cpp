// soundgen OUTDIR: writes every sound file of the game into OUTDIR/Sound, the same bytes on every run.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "Level.h"
#include "Sounds.h"

// Returns 2 for missing arguments, 1 if the folder or any sound failed, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace soundgen;
    if (argc < 2) {
        std::fprintf(stderr, "usage: soundgen OUTDIR [THREADS]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    // A thread count that is not a number reads as 0 and becomes 1. hardware_concurrency may
    // return 0 when it does not know, hence the minimum of 2.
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
        // The atomic counter hands each index to exactly one worker, so no sound is made twice and
        // slow ones do not hold up the rest.
        for (size_t i = next++; i < sounds.size(); i = next++) {
            const SoundFile& s = sounds[i];
            // An exception that left a thread would end the whole program. Caught here, it costs
            // one sound and the worker goes on to the next.
            try {
                const Clip clip = s.Music() ? MakeMusic(s.recipe) : MakeEffect(s.recipe);
                if (clip.pcm.empty()) throw std::runtime_error("no recipe for " + s.path);
                const bool wav = s.path.size() > 4 && s.path.compare(s.path.size() - 4, 4, ".wav") == 0;
                WriteFileAtomically(out / s.path, EncodeToPlan(clip, s, wav));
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
    // The workers use main's locals by reference, so they must all finish before failed is read
    // and main returns.
    for (auto& t : pool) t.join();
    if (failed) return 1;
    std::printf("soundgen: wrote %zu sounds\n", sounds.size());
    return 0;
}
