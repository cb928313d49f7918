/*
 * Keeps pools of decals and mark images, moving objects between live and free lists instead of
 * making and dropping them. CreateDecal fills in a decal's numbers and lists it as live; spawning,
 * growing and fading happen in UpdateParticles, which runs per frame once ResumeParticles has
 * registered it. A decal left with no marks goes through Recycle to the free list, where TakeDecal
 * finds it for a later hit. Prepare fills the free lists ahead of play. Recycle leaves the live
 * list alone, so its callers take the decal out themselves.
 */
#include "effects/Partical.h"

#include "platform/Runtime.h"

namespace bm {

namespace {
constexpr float kSpawnAlpha = 0.75f;
// Marks a prepared decal has room for; the game's looks spawn one each.
constexpr size_t kMarksPerDecal = 4;
// Compounds per frame: with a Lifetime of 10 the first mark reaches about 1.63 times its spawned
// size (1.05 to the tenth power) before it starts to fade.
constexpr float kGrowth = 1.05f;
constexpr float kFadeGrowth = 1.01f;
// Alpha is a float: 0.75 less seven steps of 0.1 must still count as "at least 0.05".
constexpr double kAlphaSlack = 1e-5;
}  // namespace

Partical::Partical(Runtime& rt) : rt_(rt) {
    decals_.reserve(64);
    freeDecals_.reserve(64);
    freeImages_.reserve(128);
}

Partical::~Partical() {
    // The handler captures this; it must not outlive the module.
    rt_.RemoveFrameHandler(kHandlerName);
}

// A reused decal still holds the numbers of its last hit, so each field that UpdateParticles reads
// is written again here; a new field needs the same. With a null layer the decal is live and
// updated but hangs in no group. Use the returned reference only while the decal is live: once
// recycled, the same object can come back as another hit.
Decal& Partical::CreateDecal(Group* layer, std::string_view texture, double scale, double x, double y,
                             int spawnAmount, double spray, double angle, double momentum, int lifetime,
                             double fadeOut, bool mask, bool useGravity, float intialWidth,
                             float intialHeight) {
    std::shared_ptr<Decal> decal = TakeDecal(mask);
    if (!decal) {
        decal = std::make_shared<Decal>();
        decal->name = "Decal";
    }
    decal->SetScale(static_cast<float>(scale));
    decal->SetPosition(static_cast<float>(x), static_cast<float>(y));
    decal->SpawnAmount = spawnAmount;
    decal->Spray = spray;
    decal->Angle = angle;
    decal->Momentum = momentum;
    decal->Lifetime = lifetime;
    decal->FadeOut = fadeOut;
    decal->Texture = texture;
    decal->UseGravity = useGravity;
    decal->IntialWidth = intialWidth;
    decal->IntialHeight = intialHeight;
    decals_.push_back(decal);
    if (layer) layer->Add(decal);
    if (!mask) {
        decal->ClearMask();
    } else {
        Mask(*decal);
    }
    return *decal;
}

std::shared_ptr<Decal> Partical::TakeDecal(bool mask) {
    if (freeDecals_.empty()) return nullptr;
    // Newest first; a decal masked as asked keeps its mask, so taking it allocates nothing.
    size_t pick = freeDecals_.size() - 1;
    // If no free decal matches, the newest is taken anyway and CreateDecal sets or clears its
    // mask.
    for (size_t i = freeDecals_.size(); i-- > 0;) {
        if ((freeDecals_[i]->GetMask() != nullptr) == mask) {
            pick = i;
            break;
        }
    }
    std::shared_ptr<Decal> decal = std::move(freeDecals_[pick]);
    freeDecals_.erase(freeDecals_.begin() + static_cast<std::ptrdiff_t>(pick));
    return decal;
}

void Partical::Mask(Decal& decal) {
    // Kept from the decal's last use while the store still gives the same texture.
    const Group::Mask* kept = decal.GetMask();
    const ImageInfo info = rt_.Images().Find(maskFile_);
    if (!kept || kept->file != maskFile_ || kept->texture != (info.found ? info.texture : -1))
        rt_.SetMask(decal, maskFile_);
}

void Partical::Prepare(std::string_view texture, size_t decals, size_t marks, bool mask) {
    // Counts what is already free, so a repeated call tops up instead of adding: with 4 matching
    // decals free and 10 asked for, 6 are made. Live decals are not counted.
    size_t have = 0;
    for (const auto& decal : freeDecals_) have += (decal->GetMask() != nullptr) == mask ? 1 : 0;
    if (freeDecals_.capacity() < freeDecals_.size() + decals)
        freeDecals_.reserve(freeDecals_.size() + decals);
    for (; have < decals; ++have) {
        auto decal = std::make_shared<Decal>();
        decal->name = "Decal";
        decal->Reserve(kMarksPerDecal);
        if (mask) Mask(*decal);
        freeDecals_.push_back(std::move(decal));
    }
    // Room for a texture's name in every free decal, so taking one allocates nothing.
    for (const auto& decal : freeDecals_) decal->Texture.reserve(texture.size());
    have = 0;
    for (const ImageRef& image : freeImages_) have += image->file == texture ? 1 : 0;
    if (freeImages_.capacity() < freeImages_.size() + marks) freeImages_.reserve(freeImages_.size() + marks);
    for (; have < marks; ++have) freeImages_.push_back(rt_.NewImage(nullptr, std::string(texture)));
    // From an empty live list, all the free decals can then go live without a reallocation.
    if (decals_.capacity() < freeDecals_.size()) decals_.reserve(freeDecals_.size());
}

void Partical::ResumeParticles() {
    rt_.AddFrameHandler(kHandlerName, [this] { UpdateParticles(); });
}

void Partical::PauseParticles() { rt_.RemoveFrameHandler(kHandlerName); }

bool Partical::Running() const { return rt_.HasFrameHandler(kHandlerName); }

void Partical::ClearAllParticles() {
    for (auto it = decals_.rbegin(); it != decals_.rend(); ++it) Recycle(*it);
    decals_.clear();
}

// The last entry fills the hole, so nothing has to shift. Position is reset because gravity may
// have moved the mark; alpha, rotation and scale keep their old values here, and UpdateParticles
// sets them after each take.
ImageRef Partical::TakeImage(Group* parent, std::string_view file, float width, float height) {
    // Newest first: the last image freed is the likeliest to share the file.
    for (size_t i = freeImages_.size(); i-- > 0;) {
        if (freeImages_[i]->file != file) continue;
        ImageRef image = std::move(freeImages_[i]);
        freeImages_[i] = std::move(freeImages_.back());
        freeImages_.pop_back();
        image->width = width;
        image->height = height;
        image->SetPosition(0, 0);
        image->visible = true;
        parent->Add(image);
        return image;
    }
    return rt_.NewImage(parent, std::string(file), width, height);
}

void Partical::RemoveMark(Decal& decal, size_t i) {
    const ObjectRef& child = decal.ChildRefAt(i);
    if (child->GetKind() == DisplayObject::Kind::Image)
        freeImages_.push_back(std::static_pointer_cast<Image>(child));
    decal.RemoveAt(i);
}

void Partical::Recycle(const std::shared_ptr<Decal>& decal) {
    while (decal->NumChildren() > 0) RemoveMark(*decal, decal->NumChildren() - 1);
    decal->RemoveSelf();
    freeDecals_.push_back(decal);
}

void Partical::UpdateParticles() {
    Random& rng = rt_.Rng();
    // Newest to oldest, so a decal can leave the list during the walk.
    for (size_t d = decals_.size(); d-- > 0;) {
        Decal& decal = *decals_[d];

        // One mark per frame: a SpawnAmount of 3 spreads its marks over three updates. This has to
        // come before the empty check below, or a new decal would be recycled before it showed
        // anything.
        if (decal.SpawnAmount > 0) {
            ImageRef mark = TakeImage(&decal, decal.Texture, decal.IntialWidth, decal.IntialHeight);
            mark->alpha = kSpawnAlpha;
            if (decal.Angle == 0) {
                mark->rotation = static_cast<float>(rng.Int(1, 360));
                // The axes roll separately, so marks are slightly uneven: with Spray 50, a roll of
                // 3 gives 0.5 + 0.03 = 0.53.
                mark->xScale = static_cast<float>(decal.Spray * 0.01 + rng.Int(1, 5) * 0.01);
                mark->yScale = static_cast<float>(decal.Spray * 0.01 + rng.Int(1, 5) * 0.01);
            } else {
                mark->rotation = static_cast<float>(decal.Angle);
                mark->xScale = mark->yScale = 1;
            }
            decal.SpawnAmount -= 1;
        }

        const bool growing = decal.Lifetime > 0;
        for (size_t i = decal.NumChildren(); i-- > 0;) {
            DisplayObject& mark = *decal.ChildAt(i);
            if (growing) {
                mark.xScale *= kGrowth;
                mark.yScale *= kGrowth;
            } else if (mark.alpha + kAlphaSlack >= decal.FadeOut) {
                // With FadeOut 0.25 a mark goes 0.75, 0.5, 0.25, 0 over three frames and is
                // removed on the fourth.
                mark.alpha = static_cast<float>(mark.alpha - decal.FadeOut);
                mark.xScale *= kFadeGrowth;
                mark.yScale *= kFadeGrowth;
                if (decal.UseGravity) mark.y += static_cast<float>(kGravity);
            } else {
                RemoveMark(decal, i);
            }
        }
        if (growing && decal.NumChildren() > 0) decal.Lifetime -= 1;

        if (decal.NumChildren() == 0) {
            // The local keeps the decal alive past the erase, which destroys the list's own
            // pointer.
            std::shared_ptr<Decal> gone = std::move(decals_[d]);
            decals_.erase(decals_.begin() + static_cast<std::ptrdiff_t>(d));
            Recycle(gone);
        }
    }
}

}  // namespace bm
