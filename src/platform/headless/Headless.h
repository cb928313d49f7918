#pragma once
// The headless backend: no window and no SDL. Images are known by their file headers, text by
// approximate metrics, audio records what it is asked, the device clock is set by the caller and
// moves with the runtime's clock. Tests and the harness build the runtime on it.

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/AtlasIndex.h"
#include "platform/FolderFiles.h"
#include "platform/Runtime.h"
#include "platform/Services.h"

#ifdef BM_ASSETS_DIR
#define BM_HEADLESS_DEFAULT_ASSETS BM_ASSETS_DIR
#else
#define BM_HEADLESS_DEFAULT_ASSETS "assets"
#endif

namespace bm {

/// Pixel size of a PNG or JPEG file read from its header; false when unreadable.
bool ReadImageSize(const std::string& path, int& width, int& height);

class HeadlessImageStore : public ImageStore {
  public:
    explicit HeadlessImageStore(std::string assetsDir);
    ImageInfo Find(const std::string& file) override;
    /// A mask's alpha from the PGM artgen writes beside the atlases, so that masked groups are
    /// cut into the same triangles as in the window.
    const AlphaMap* Alpha(int texture) override;
    /// The 1x atlas place of the image, as the window batches it.
    TextureRegion Region(int texture) override;
    void ReleaseUnused() override { ++releases_; }

    const std::string& AssetsDir() const { return assetsDir_; }
    /// Base file name of a texture id, empty when unknown.
    std::string FileOf(int texture) const;
    int ReleaseCount() const { return releases_; }

  private:
    std::string assetsDir_;
    std::map<std::string, ImageInfo> cache_;
    std::vector<std::string> files_;
    std::vector<TextureRegion> regions_;
    std::map<std::string, int> pages_;
    std::map<int, AlphaMap> alpha_;
    AtlasIndex atlas_;
    int releases_ = 0;
};

/// Deterministic metrics close to the faces' real widths: per-character advances times the size.
class HeadlessText : public TextMetrics {
  public:
    void Measure(const std::string& text, const std::string& face, float size, float& width,
                 float& height) const override;
};

/// Records what it is asked. Effects end after their length (read from WAV headers, estimated for
/// MP3), counted on the runtime clock; music on channels 1 and 2 usually loops.
class HeadlessAudio : public Audio {
  public:
    /// With an assets folder, a file that does not exist there fails to load (logged once to the
    /// console when one is given). Without one, every file loads.
    explicit HeadlessAudio(std::string assetsDir = "", Console* console = nullptr, int channels = 32);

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
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    void OnTick(int64_t nowMs) override;

    /// The most files either record below keeps; past it the oldest half is dropped.
    static constexpr size_t kRecordLimit = 4096;

    /// Files started since the last call, in order (the newest kRecordLimit at most).
    std::vector<std::string> TakePlayed();
    /// "playing", "paused" or "stopped".
    std::string StateName(int channel) const;
    float Volume(int channel) const;
    int Loops(int channel) const;
    /// Every file started since creation (the newest kRecordLimit at most).
    const std::vector<std::string>& AllPlayed() const;

  private:
    struct Clip {
        std::string file;
        double lengthMs = 1000;
        bool stream = false;
        bool loaded = false;
    };
    struct Channel {
        std::string file;
        bool active = false;
        bool paused = false;
        int loops = 0;
        float volume = 1;
        double lengthMs = 0;
        double playedMs = 0;  // time played of the current pass set
    };
    Handle Load(const std::string& file, bool stream);
    static void Record(std::vector<Handle>& record, Handle file);
    static constexpr size_t kFileReserve = 64;
    // The game counts channels from 1; null outside them.
    Channel* At(int channel) {
        return channel >= 1 && channel <= ChannelCount() ? &channels_[static_cast<size_t>(channel - 1)]
                                                         : nullptr;
    }
    const Channel* At(int channel) const { return const_cast<HeadlessAudio*>(this)->At(channel); }

    std::string assetsDir_;
    Console* console_;
    std::vector<Clip> clips_;
    std::vector<Channel> channels_;
    // Handles, not names, so that recording a play allocates nothing; names are made when asked.
    std::vector<Handle> played_;
    std::vector<Handle> allPlayed_;
    uint64_t plays_ = 0;
    mutable uint64_t namedPlays_ = UINT64_MAX;
    mutable std::vector<std::string> allPlayedNames_;
    std::vector<std::string> missingLogged_;
    int64_t lastMs_ = 0;  // the runtime clock starts at 0
};

class HeadlessDevice : public Device {
  public:
    HeadlessDevice();
    LocalDate Today() const override { return today_; }
    /// The wall clock set last plus the runtime time passed since.
    int64_t WallSeconds() const override;
    void SetStatusBarHidden(bool hidden) override { statusBarHidden_ = hidden; }
    void SetIdleTimerEnabled(bool enabled) override { idleTimerEnabled_ = enabled; }
    void OnTick(int64_t nowMs) override { nowMs_ = nowMs; }
    void RequestQuit() override { quitRequested_ = true; }
    void Vibrate() override { ++vibrations_; }
    bool AssetsReadyFor(const std::string& scene) const override { return notReady_.count(scene) == 0; }
    /// A scene whose files have not arrived (as in a page still downloading them), or have now.
    void SetAssetsReady(const std::string& scene, bool ready) {
        if (ready) {
            notReady_.erase(scene);
        } else {
            notReady_.insert(scene);
        }
    }
    /// The buzzes asked for so far.
    int Vibrations() const { return vibrations_; }
    /// The harness ends its run once this is set.
    bool QuitRequested() const { return quitRequested_; }

    void SetToday(LocalDate date) { today_ = date; }
    void SetWallSeconds(int64_t seconds);
    bool StatusBarHidden() const { return statusBarHidden_; }
    bool IdleTimerEnabled() const { return idleTimerEnabled_; }

  private:
    LocalDate today_;
    int64_t wallBase_ = 0;
    int64_t msAtBase_ = 0;
    int64_t nowMs_ = 0;
    bool statusBarHidden_ = false;
    bool idleTimerEnabled_ = true;
    bool quitRequested_ = false;
    int vibrations_ = 0;
    std::set<std::string> notReady_;
};

/// Keeps the console's lines for tests and the harness's dump: the newest kLineLimit of them, so
/// that a run of any length holds a bounded log.
class CaptureConsole : public Console {
  public:
    explicit CaptureConsole(bool echo = false) : echo_(echo) {}
    void Log(std::string_view line) override;
    /// The lines kept: every line written, or the newest kLineLimit once more were written.
    const std::vector<std::string>& Lines() const { return lines_; }
    /// Lines written since the last call (the newest kLineLimit at most; a first line then says
    /// how many were dropped).
    std::vector<std::string> TakeNew();
    void SetEcho(bool echo) { echo_ = echo; }
    /// Called with every line as it is written.
    void SetListener(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }

    /// Past it, the oldest half of the kept lines is dropped.
    static constexpr size_t kLineLimit = 2048;

  private:
    std::vector<std::string> lines_;
    size_t taken_ = 0;
    size_t droppedUntaken_ = 0;
    bool echo_;
    std::function<void(std::string_view)> listener_;
};

struct HeadlessBackend {
    explicit HeadlessBackend(std::string docsDir, std::string assetsDir = BM_HEADLESS_DEFAULT_ASSETS);
    Backend Get();

    CaptureConsole console;
    HeadlessImageStore images;
    HeadlessText text;
    HeadlessAudio audio;
    FolderFiles files;
    HeadlessDevice device;
};

}  // namespace bm
