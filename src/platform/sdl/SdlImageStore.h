#pragma once
// Images from the assets folder as SDL textures, in the "@2"/"@3" variant that the output's pixels
// per point ask for. Texture ids index this store's own table and stay valid for its lifetime.
// A variant that artgen packed into an atlas page is drawn from the page: the page loads once for
// every image on it, and the image's own file is never decoded.

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/AtlasIndex.h"
#include "platform/Services.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace bm {

class SdlImageStore : public ImageStore {
  public:
    /// console (may be null) hears of files that exist but cannot be read; the runtime reports
    /// missing ones. useAtlases false draws every image from its own file.
    SdlImageStore(SDL_Renderer* renderer, std::string assetsDir, double pixelsPerPoint = 1,
                  Console* console = nullptr, bool useAtlases = true);
    ~SdlImageStore() override;
    SdlImageStore(const SdlImageStore&) = delete;
    SdlImageStore& operator=(const SdlImageStore&) = delete;

    ImageInfo Find(const std::string& file) override;
    const AlphaMap* Alpha(int texture) override;
    TextureRegion Region(int texture) override;
    /// Frees the textures that were not drawn in the latest frame; they load again when next drawn.
    void ReleaseUnused() override;
    /// Frees the textures that no live display object uses (inUse[id] false or past its end).
    void ReleaseUnused(const std::vector<bool>& inUse) override;

    /// Reloads every loaded texture in the variant of the new factor, when the variant changes.
    /// For a window resize, never per frame.
    void SetPixelsPerPoint(double pixelsPerPoint);
    double PixelsPerPoint() const { return pixelsPerPoint_; }

    /// The texture to draw for an id (its atlas page when it has one); counts it as drawn in the
    /// current frame. nullptr for a bad id or a file that failed to load.
    SDL_Texture* Texture(int texture);
    /// The texture of a page id from Region (what a draw list batch names).
    SDL_Texture* PageTexture(int page);
    /// Starts a new frame for ReleaseUnused's bookkeeping; after pages of enemy rigs loaded, puts
    /// the rig images in use on one shared page (see ShareRigPages).
    void BeginFrame() {
        ++frame_;
        if (sharePending_) ShareRigPages();
    }

    /// The file that was actually loaded for an id ("A@2.png"), for tests and logs.
    std::string LoadedFile(int texture) const;
    /// Every variant file held for an id: the loaded one, and the lighter one drawn when it is
    /// small, when it has one.
    std::vector<std::string> LoadedFiles(int texture) const;
    /// Whether enemy rigs keep a lighter variant beside their own on the shared page (by default
    /// on a filtering renderer, not on SDL's software one); set before the rigs are found.
    void SetLighterRigs(bool lighter) { lighterRigs_ = lighter; }
    /// The atlas page an id is drawn from, empty when it is drawn from its own file.
    std::string PageFile(int texture) const;
    /// Textures held: single images and atlas pages.
    int LoadedCount() const;
    /// Image files decoded since the store was made (a load during play shows here).
    int LoadCount() const { return loads_; }
    const std::string& AssetsDir() const { return assetsDir_; }

  private:
    struct Entry {
        std::string file;    // base name as requested
        std::string loaded;  // variant on disk
        SDL_Texture* texture = nullptr;
        int page = -1;  // index into pages_ when drawn from an atlas
        TextureRegion region;
        float naturalWidth = 0, naturalHeight = 0;
        bool alphaDecoded = false;
        AlphaMap alpha;
        uint64_t lastDrawn = 0;
        bool reloadFailed = false;
        bool rig = false;    // an enemy rig's image: shares a page with the other kinds'
        bool fresh = false;  // found since the rigs last shared a page
        int x = 0, y = 0;    // kept box in its page, pixels
        int w = 0, h = 0;
        int basePage = -1;  // the page artgen packed it on, and its place there
        int baseX = 0, baseY = 0;
        // A rig's next smaller variant, on the shared page beside it (see ShareRigPages).
        std::string lighterFile;
        std::unique_ptr<TextureRegion> lighter;
    };
    struct Page {
        std::string file;  // variant file of the page
        SDL_Texture* texture = nullptr;
        uint64_t lastDrawn = 0;
        bool loadFailed = false;
        bool shared = false;  // made by ShareRigPages: no file, rebuilt after a release
        int width = 0, height = 0;
    };
    bool Load(Entry& entry, int id);
    SDL_Texture* LoadTexture(const std::string& file, bool* opaque);
    SDL_Texture* PageOf(size_t page);
    std::string Path(const std::string& file) const;
    /// Copies the rig images of every kind found since the last time onto one page (on the GPU),
    /// so a street of mixed kinds draws in one batch; the kinds' pages load one at a time to be
    /// copied and are freed. Each image's next smaller variant goes beside it, so a zombie far down
    /// the street samples art of about its drawn size from the same page. Skipped when they do
    /// not fit.
    void ShareRigPages();
    /// Puts the images of a released shared page back on their own pages (loaded when drawn).
    void Unshare(size_t page);
    void Place(Entry& entry, int page, int x, int y, int pageW, int pageH);

    SDL_Renderer* renderer_;
    std::string assetsDir_;
    double pixelsPerPoint_;
    Console* console_;
    AtlasIndex atlas_;
    std::vector<Entry> entries_;
    std::vector<Page> pages_;
    /// ReleaseUnused's marks, kept between calls (a battle's end makes one) so a release allocates
    /// nothing.
    std::vector<bool> pageInUse_;
    std::unordered_map<std::string, int> byFile_;
    std::unordered_map<std::string, int> pageByFile_;
    std::unordered_set<std::string> missing_;
    uint64_t frame_ = 1;
    bool sharePending_ = false;
    bool lighterRigs_ = true;
    int loads_ = 0;
};

}  // namespace bm
