#pragma once
// Audio channels on SDL_mixer. The game's channel n is the mixer's channel n - 1; the game's
// channels 1 to 3 (music and the motor loop) are the mixer's reserved channels 0 to 2, so effects
// never take the music's, and take the motor's only when no motor runs and every other is busy.
//
// SDL_mixer has one music stream but the game has two music channels (menu music on 1, level music
// on 2), which overlap for a moment when the battle hands over to the menu. So:
//   - channel 2 plays a stream through Mix_Music, decoded while it plays (the level loops are long);
//   - a stream played on any other channel (the menu loop on 1) is decoded whole once into a chunk
//     and kept for the run, so opening the menu stream again on every menu entry costs nothing.
// Effects are whole-loaded chunks on any channel.
// The mixer sums in floats, and every buffer passes the master bus (platform/MasterBus.h) on its way to
// the device: nothing the game plays can clip the output.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/MasterBus.h"
#include "platform/Services.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace bm {

class SdlAudio : public Audio {
  public:
    /// Opens the sound device; with none, the dummy driver (silence, one log line). Every call is
    /// safe even when that fails too. Sound files are read from assetsDir; console may be null.
    SdlAudio(std::string assetsDir, Console* console, int channels = 16);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Handle LoadSound(const std::string& file) override;
    Handle LoadStream(const std::string& file) override;
    void Dispose(Handle handle) override;
    int Play(Handle handle, int channel, int loops) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsActive(int channel) const override;
    bool IsPaused(int channel) const override;
    std::string FileOn(int channel) const override;
    int ChannelCount() const override;

    /// A device is open (real or dummy).
    bool Open() const { return open_; }
    /// True when the dummy driver stands in for a missing sound device.
    bool Silent() const { return silent_; }
    /// Called on the audio thread with every buffer as the device gets it (after the master bus):
    /// stereo floats, and the position of its first frame among all the frames mixed since the
    /// device opened. An empty function removes it. For recording the mix.
    void SetMixTap(std::function<void(const float* stereo, size_t frames, uint64_t position)> tap);

  private:
    static constexpr int kMusicChannel = 2;
    static constexpr int kMotorChannel = 3;
    struct Entry {
        std::string file;
        bool stream = false;
        Mix_Chunk* chunk = nullptr;   // effects
        _Mix_Music* music = nullptr;  // streams, for channel 2
        bool live = false;
    };
    Handle Load(const std::string& file, bool stream);
    Entry* Get(Handle handle);
    Handle Store(Entry entry);
    Mix_Chunk* WholeStream(const std::string& file);
    bool Valid(int channel) const { return channel >= 1 && channel <= channels_; }
    bool MusicOn(int channel) const { return channel == kMusicChannel && musicOnChannel_; }
    void Missing(const std::string& file);
    static void PostMix(void* self, uint8_t* stream, int bytes);
    std::string Path(const std::string& file) const;

    std::string assetsDir_;
    Console* console_;
    int channels_;
    bool open_ = false;
    bool silent_ = false;
    std::vector<Entry> entries_;
    std::vector<std::string> fileOn_;  // by game channel (index 0 unused)
    std::vector<float> volume_;
    std::vector<Handle> handleOn_;
    std::unordered_map<std::string, Mix_Chunk*> wholeStreams_;
    std::unordered_set<std::string> missing_;
    bool musicOnChannel_ = false;  // Mix_Music is what channel 2 plays now
    std::unique_ptr<MasterBus> bus_;
    std::mutex tapLock_;
    std::function<void(const float*, size_t, uint64_t)> tap_;
    uint64_t mixedFrames_ = 0;
};

}  // namespace bm
