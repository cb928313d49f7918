#pragma once
// The services a backend supplies to the runtime. The SDL backend (platform/sdl) implements them
// for the real game; the headless backend (platform/headless) for tests and the harness.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bm {

/// Pixels per logical point pick the image variant: at least 2.13 takes "@3", at least 2 "@2",
/// below that the base file. Returns the file name to load ("Interface/A@2.png").
std::string VariantFile(std::string_view baseFile, double pixelsPerPoint);
/// 1, 2 or 3 for the same thresholds.
int VariantScale(double pixelsPerPoint);
/// The file of a given variant scale: "@2" or "@3" before the extension, the base file for 1.
std::string ScaledFile(std::string_view baseFile, int scale);

struct ImageInfo {
    bool found = false;
    int texture = -1;
    /// Size of the base (1x) file in pixels, taken as logical points for an image shown at its
    /// natural size.
    float naturalWidth = 0, naturalHeight = 0;
};

/// Alpha of an image, decoded once, for mask clipping.
struct AlphaMap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // row-major
    /// u, v in 0..1 across the image; 0 outside.
    float Sample(float u, float v) const;
    /// Builds the tables AllOpaque and AllClear read; once, after alpha is filled.
    void Summarise();
    /// Whether every texel of the box [x0, x1] x [y0, y1] is fully opaque (texels outside the map
    /// are clear), or fully clear. False before Summarise.
    bool AllOpaque(int x0, int y0, int x1, int y1) const;
    bool AllClear(int x0, int y0, int x1, int y1) const;
    std::vector<uint32_t> notOpaque, notClear;  // summed-area tables, (width + 1) x (height + 1)
};

/// Where the pixels of a texture are drawn from: the page a batch binds (the texture itself, or
/// the atlas that holds it), the part of the page, and the part of the image box those pixels
/// cover (an atlas keeps only the drawn part of a mostly transparent image).
/// A part of an image worth drawing, in the image's pixels [x0, x1) x [y0, y1).
struct MeshRect {
    uint16_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

struct TextureRegion {
    int page = -1;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // in the page, 0..1
    /// The kept part of the image box: pixels [left, right) x [top, bottom) of full x full.
    /// Kept as whole pixels so that a box at its natural size keeps whole-pixel edges.
    float left = 0, top = 0, right = 1, bottom = 1, fullW = 1, fullH = 1;
    bool opaque = false;  // no transparent pixel: may be drawn without blending
    /// When set, only these parts of the kept box are drawn (the rest is clear): a large sparse
    /// image fills far fewer pixels. Owned by the store, valid while it lives.
    const MeshRect* mesh = nullptr;
    int meshCount = 0;
    /// The same image at a lower density on the same page, for drawing it small: it samples fewer
    /// texels for the same pixels. Owned by the store, valid until it next moves images between pages.
    const TextureRegion* lighter = nullptr;
};

class ImageStore {
  public:
    virtual ~ImageStore() = default;
    /// Resolves (and loads, once) an image by its base file name. Never called per frame.
    virtual ImageInfo Find(const std::string& file) = 0;
    /// The alpha of a found texture, or nullptr when not available.
    virtual const AlphaMap* Alpha(int texture) = 0;
    /// Where a found texture is drawn from; per frame, so it does no work.
    virtual TextureRegion Region(int texture) {
        TextureRegion r;
        r.page = texture;
        return r;
    }
    /// Drops cached images that no display object uses any more (low-memory warning).
    virtual void ReleaseUnused() {}
    /// The same, told which texture ids the live display objects use (inUse[id], shown or not).
    virtual void ReleaseUnused(const std::vector<bool>& inUse) {
        (void)inUse;
        ReleaseUnused();
    }
};

class TextMetrics {
  public:
    virtual ~TextMetrics() = default;
    /// Size in logical points of one line of text at a point size.
    virtual void Measure(const std::string& text, const std::string& face, float size, float& width,
                         float& height) const = 0;
    /// Texts of this face will show at shownSize (points on the screen: the size times the scale)
    /// with these letters (UTF-8): a renderer may rasterise them ahead, so that the frames that
    /// show or change such texts later cost nothing.
    virtual void Expect(const std::string& face, float shownSize, const std::string& letters) const {
        (void)face;
        (void)shownSize;
        (void)letters;
    }
};

/// Numbered channels from 1; channels 1 and 2 are reserved for music (never picked for "any"), and
/// 3 is kept for a running motor's loop: "any" picks it last, only while no motor runs on it.
class Audio {
  public:
    using Handle = int;  // -1: not loaded
    virtual ~Audio() = default;
    /// Whole-loaded effect.
    virtual Handle LoadSound(const std::string& file) = 0;
    /// Streamed music.
    virtual Handle LoadStream(const std::string& file) = 0;
    virtual void Dispose(Handle handle) = 0;
    /// Plays on the given channel, or on any free unreserved channel when channel is 0.
    /// loops: 0 once, -1 endless. Returns the channel used, or 0 when nothing played.
    virtual int Play(Handle handle, int channel, int loops) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    /// 0..1
    virtual void SetVolume(int channel, float volume) = 0;
    /// Playing or paused.
    virtual bool IsActive(int channel) const = 0;
    virtual bool IsPaused(int channel) const = 0;
    /// The file last played on a channel, empty if none.
    virtual std::string FileOn(int channel) const = 0;
    virtual int ChannelCount() const = 0;
    /// Called by the runtime at every tick with its clock, for backends that keep time themselves.
    virtual void OnTick(int64_t nowMs) { (void)nowMs; }
};

/// What a read of a documents file found. Only Missing means there is no file: a file that exists
/// but cannot be read (permission, I/O error, a directory in its place) is Failed, never empty.
struct FileRead {
    enum class Status { Ok, Missing, Failed, TooLarge };
    Status status = Status::Missing;
    /// Ok: the whole file. TooLarge: its first bytes up to the limit.
    std::string content;
    /// Failed: the system's reason ("Permission denied").
    std::string reason;
    /// Size of the file in bytes, when known.
    uint64_t size = 0;
    bool Ok() const { return status == Status::Ok; }
};

/// The outcome of a write; reason is the failing step and the system's reason.
struct FileWrite {
    bool ok = false;
    std::string reason;
};

/// Proof that this process alone writes a folder, asked before every write into it.
class FolderGuard {
  public:
    virtual ~FolderGuard() = default;
    /// False, with the reason, once the proof is gone.
    virtual bool StillAlone(std::string& why) = 0;
};

/// The application's documents folder.
class Files {
  public:
    virtual ~Files() = default;
    /// Reads a whole file of at most limit bytes; a larger one reads as TooLarge.
    virtual FileRead ReadFile(const std::string& name, uint64_t limit = kNoLimit) const = 0;
    /// Writes through a temporary file and a rename, so a crash leaves the old or the new file.
    virtual FileWrite WriteFile(const std::string& name, const std::string& content) = 0;
    /// Copies a file as it is (any size) over another, the same way.
    virtual FileWrite CopyFile(const std::string& from, const std::string& to) = 0;
    virtual std::string Folder() const = 0;
    /// True when no documents folder of the system could be found and this one stands in for it.
    virtual bool Makeshift() const { return false; }
    /// Removes what interrupted writes left behind; only while this process holds the folder.
    virtual void RemoveLeftovers() {}
    /// From here on every write first asks the guard (nullptr: none), and fails when it says no.
    virtual void SetGuard(FolderGuard* guard) { (void)guard; }

    /// The content of a file that read whole, else nothing.
    std::optional<std::string> Read(const std::string& name) const {
        FileRead r = ReadFile(name);
        if (!r.Ok()) return std::nullopt;
        return std::move(r.content);
    }
    bool WriteAtomic(const std::string& name, const std::string& content) {
        return WriteFile(name, content).ok;
    }

    static constexpr uint64_t kNoLimit = UINT64_MAX;
};

struct LocalDate {
    int year = 2011, month = 1, day = 1;
};

/// The date as the number YYYYMMDD (YYYY then MM and DD with leading zeros, read as one number),
/// the year kept within 1..9999 so that the number always has its eight digits' shape: a clock
/// past the year 9999 gives 99991231, never a ninth digit.
int DateNumber(const LocalDate& date);

class Device {
  public:
    virtual ~Device() = default;
    virtual LocalDate Today() const = 0;
    /// Wall-clock seconds since the epoch.
    virtual int64_t WallSeconds() const = 0;
    virtual void SetStatusBarHidden(bool hidden) = 0;
    virtual void SetIdleTimerEnabled(bool enabled) = 0;
    /// Ends the run as closing the window would (a second copy of the game on one folder quits).
    virtual void RequestQuit() {}
    /// Called by the runtime at every tick with its clock (the headless device moves its wall
    /// clock with it).
    virtual void OnTick(int64_t nowMs) { (void)nowMs; }
    /// Whether every file the scene of that name shows is there: a page downloads them in parts,
    /// and a change to a scene waits until its part has arrived.
    virtual bool AssetsReadyFor(const std::string& scene) const {
        (void)scene;
        return true;
    }
    /// A short buzz of the device, where it has a motor (the battle asks when a blow hurts the
    /// player and the vibration switch is on).
    virtual void Vibrate() {}
    /// The scene of that name is about to be built.
    virtual void OnSceneStarting(const std::string& scene) { (void)scene; }
};

class Console {
  public:
    virtual ~Console() = default;
    virtual void Log(std::string_view line) = 0;
};

}  // namespace bm
