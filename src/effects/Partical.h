#pragma once
// Short-lived hit marks: decals that appear at a hit point, grow, fade and vanish. Each decal is a
// group placed in a layer the caller chooses; one per-frame handler advances every live decal
// while it runs. Decals and their images are recycled, so a steady frame allocates nothing.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Display.h"

namespace bm {

class Runtime;

/// One decal: a group at the hit point holding the mark images spawned so far.
class Decal : public Group {
  public:
    int SpawnAmount = 0;
    /// Base scale in percent for marks of random rotation.
    double Spray = 0;
    /// 0: each mark gets a random rotation and scale; else the fixed rotation of every mark.
    double Angle = 0;
    /// Kept with the decal; decals do not move.
    double Momentum = 0;
    /// Frames of growth still to run.
    int Lifetime = 0;
    /// Alpha lost per frame once growth has ended.
    double FadeOut = 0;
    std::string Texture;
    bool UseGravity = false;
    float IntialWidth = 0, IntialHeight = 0;
};

/// Everything about a decal but where it goes, by name: a look the game makes again and again.
struct DecalLook {
    const char* texture;
    double scale;
    int spawnAmount;
    double spray, angle, momentum;
    int lifetime;
    double fadeOut;
    bool mask, useGravity;
    float width, height;
};

class Partical {
  public:
    static constexpr const char* kHandlerName = "Partical";
    static constexpr const char* kMaskFile = "ParticleMask.png";
    /// Local units per frame; only for decals made with the use-gravity flag.
    static constexpr double kGravity = 9.8;

    explicit Partical(Runtime& rt);
    ~Partical();
    Partical(const Partical&) = delete;
    Partical& operator=(const Partical&) = delete;

    /// Places a decal in layer at (x, y), scaled by scale. No mark shows until the next update.
    Decal& CreateDecal(Group* layer, std::string_view texture, double scale, double x, double y,
                       int spawnAmount, double spray, double angle, double momentum, int lifetime,
                       double fadeOut, bool mask, bool useGravity, float intialWidth, float intialHeight);
    Decal& CreateDecal(Group* layer, const DecalLook& look, double x, double y) {
        return CreateDecal(layer, look.texture, look.scale, x, y, look.spawnAmount, look.spray, look.angle,
                           look.momentum, look.lifetime, look.fadeOut, look.mask, look.useGravity, look.width,
                           look.height);
    }
    /// Makes ahead at least `decals` free decals (masked, or not) and `marks` free mark images of
    /// the texture, so that play takes them instead of making them.
    void Prepare(std::string_view texture, size_t decals, size_t marks, bool mask);
    /// The update runs on every frame from now on.
    void ResumeParticles();
    /// The update stops; live decals stay on screen, frozen.
    void PauseParticles();
    /// Removes every decal and its images. Does not stop the update.
    void ClearAllParticles();
    bool Running() const;

    /// Live decals, oldest first.
    const std::vector<std::shared_ptr<Decal>>& Decals() const { return decals_; }
    /// One step of every decal (what the per-frame handler runs).
    void UpdateParticles();

  private:
    void Recycle(const std::shared_ptr<Decal>& decal);
    /// Takes mark i out of the decal, keeping its image for reuse.
    void RemoveMark(Decal& decal, size_t i);
    ImageRef TakeImage(Group* parent, std::string_view file, float width, float height);
    /// A free decal, one already masked as asked if there is one; nullptr when none is free.
    std::shared_ptr<Decal> TakeDecal(bool mask);
    void Mask(Decal& decal);

    Runtime& rt_;
    const std::string maskFile_ = kMaskFile;
    std::vector<std::shared_ptr<Decal>> decals_;
    std::vector<std::shared_ptr<Decal>> freeDecals_;
    std::vector<ImageRef> freeImages_;
};

}  // namespace bm
