#include "battle/HitFeedback.h"

#include <array>
#include <cmath>
#include <memory>

#include "battle/BattleState.h"
#include "battle/FirstBattleHint.h"
#include "battle/Weapons.h"
#include "battle/enemies/Enemy.h"
#include "effects/Partical.h"
#include "platform/Runtime.h"
#include "profile/varibles.h"
#include "widgets/movieclip.h"

namespace bm {
namespace {

constexpr const char* kHandlerName = "HitFeedback";
constexpr Color kFlashTint{1.0f, 0.42f, 0.34f};
constexpr Color kNoTint{1.0f, 1.0f, 1.0f};
constexpr int kFlashSlots = 8;  // blows lit at once; the oldest gives way
constexpr int kStarRings = 6;   // stunned zombies shown at once
constexpr int kStarsPerRing = 3;
// Drops: a small splash of the death spatter, falling as it fades, at fixed turns so that no
// random number is drawn.
constexpr DecalLook kBloodDrop{
    "ParticleGraphics/BloodSpatter.png", 0.8, 1, 0, 40, 0, 1, 0.15, false, true, 30, 30};
constexpr float kDropTurns[] = {40, 160, 280};
constexpr float kDropOffsets[][2] = {{-4, -2}, {3, -4}, {1, 3}};

struct Flash {
    std::weak_ptr<movieclip::Anim> sprite;
    /// The life of the zombie whose part it lit: a zombie used again is not the one struck.
    std::weak_ptr<DisplayObject> enemy;
    unsigned life = 0;
    int64_t untilMs = 0;
};

bool SameLife(const Flash& flash) {
    const auto enemy = flash.enemy.lock();
    return enemy && static_cast<const Enemy&>(*enemy).Lives() == flash.life;
}

void Tint(movieclip::Anim& sprite, Color tint) {
    for (int f = 1; f <= sprite.FrameCount(); ++f) {
        if (Image* image = sprite.FrameImage(f)) image->tint = tint;
    }
}

// Holds the flashes and the star rings; lives in WorldGroup so the stars move with the camera.
class HitFeedbackLayer : public Group {
  public:
    std::array<Flash, kFlashSlots> flashes;
    std::array<GroupRef, kStarRings> rings;
};

void Update(BattleState& b, HitFeedbackLayer& layer) {
    const int64_t now = b.rt.NowMs();
    for (Flash& flash : layer.flashes) {
        auto sprite = flash.sprite.lock();
        if (sprite && now >= flash.untilMs) {
            if (SameLife(flash)) Tint(*sprite, kNoTint);
            flash.sprite.reset();
        }
    }
    // Stars circle over each stunned zombie's head, in the world's own coordinates: the layer has
    // the same origin as EnemyLayer, and the world only turns once the battle is lost.
    size_t used = 0;
    const bool upright = b.Layers.GetWorldGroup()->rotation == 0 && b.Vitals.GetPlayerLife() > 0;
    if (upright && b.Layers.GetEnemyLayer()) {
        for (size_t i = b.Layers.GetEnemyLayer()->NumChildren(); i-- > 0 && used < layer.rings.size();) {
            const Enemy* e = AsEnemy(AsLayerObject(b.Layers.GetEnemyLayer()->ChildAt(i)));
            if (!e || !e->StunSlash || !e->IsActive()) continue;
            const EnemyPart& head = e->Part(PartId::Head);
            if (!head.sprite || !head.sprite->IsShown()) continue;
            const Rect r = head.sprite->ScreenBounds();
            Group& ring = *layer.rings[used++];
            ring.visible = true;
            ring.x = (r.x1 + r.x2) / 2 - b.Layers.GetWorldGroup()->x;
            const float size = std::max(0.5f, (r.x2 - r.x1) / 30.0f);
            ring.y = r.y1 - 8 * size - b.Layers.GetWorldGroup()->y;
            ring.xScale = ring.yScale = size;
            if (!b.Pause.GetPaused())
                ring.rotation = static_cast<float>(now % 1000) * 0.36f;  // one turn a second
        }
    }
    for (size_t i = used; i < layer.rings.size(); ++i) layer.rings[i]->visible = false;
}

// The layer made ahead, or made now; not yet in WorldGroup.
HitFeedbackLayer& BuildLayer(BattleState& b) {
    if (b.HitFeedbackLayer) return static_cast<HitFeedbackLayer&>(*b.HitFeedbackLayer);
    auto layer = std::make_shared<HitFeedbackLayer>();
    layer->name = kHitFeedbackLayer;
    b.HitFeedbackLayer = layer;
    for (GroupRef& ring : layer->rings) {
        ring = b.rt.NewGroup(layer.get());
        ring->visible = false;
        for (int s = 0; s < kStarsPerRing; ++s) {
            const double a = 2 * M_PI * s / kStarsPerRing;
            const float sx = static_cast<float>(std::cos(a) * 15), sy = static_cast<float>(std::sin(a) * 6);
            // A four-point star: two crossed bars, pale yellow in a dark rim.
            for (int pass = 0; pass < 2; ++pass) {
                const float w = pass == 0 ? 4.4f : 2.2f, half = pass == 0 ? 5.6f : 4.6f;
                const Color c = pass == 0 ? Color{0.1f, 0.08f, 0.04f} : Color{1.0f, 0.92f, 0.45f};
                b.rt.NewLine(ring.get(), sx - half, sy, sx + half, sy, w)->color = c;
                b.rt.NewLine(ring.get(), sx, sy - half, sx, sy + half, w)->color = c;
            }
        }
    }
    return *layer;
}

HitFeedbackLayer& EnsureLayer(BattleState& b) {
    HitFeedbackLayer& layer = BuildLayer(b);
    if (!layer.Parent()) b.Layers.GetWorldGroup()->Add(b.HitFeedbackLayer);
    if (!b.rt.HasFrameHandler(kHandlerName)) StartHitFeedback(b);
    return layer;
}

}  // namespace

void PrepareHitFeedback(BattleState& b) {
    if (!b.Layers.GetWorldGroup()) return;
    BuildLayer(b);
    // Its place waits in WorldGroup, so the first blow allocates nothing.
    b.Layers.GetWorldGroup()->Reserve(b.Layers.GetWorldGroup()->NumChildren() + 1);
    // A blow throws three drops lasting six frames; a shot leaves a mark per pellet for about half
    // a second, in which a quick player taps four times.
    b.game.particles.Prepare(kBloodDrop.texture, 64, 64, kBloodDrop.mask);
    const size_t marks = 4 * static_cast<size_t>(MostPellets(b));
    b.game.particles.Prepare(kGunShotMark.texture, marks, marks, kGunShotMark.mask);
    // Their images stay loaded while no mark shows, as the rigs' do.
    if (b.Layers.GetPreloadLayer()) {
        for (const char* file : {kGunShotMark.texture, Partical::kMaskFile})
            b.rt.NewImage(b.Layers.GetPreloadLayer().get(), file);
    }
    if (b.Layers.GetDecalLayer()) b.Layers.GetDecalLayer()->Reserve(128);
}

void StartHitFeedback(BattleState& b) {
    if (!b.Layers.GetWorldGroup()) return;
    std::weak_ptr<HitFeedbackLayer> weak =
        std::static_pointer_cast<HitFeedbackLayer>(BuildLayer(b).shared_from_this());
    b.rt.AddFrameHandler(kHandlerName, [&b, weak] {
        if (auto held = weak.lock()) Update(b, *held);
    });
}

void ShowHit(BattleState& b, Enemy& enemy, EnemyPart& part, float x, float y, bool melee) {
    if (!b.Layers.GetWorldGroup()) return;
    DismissFirstBattleHint(b);
    HitFeedbackLayer& layer = EnsureLayer(b);
    if (part.sprite) {
        // The slot lit longest ago gives way.
        Flash* slot = &layer.flashes[0];
        for (Flash& flash : layer.flashes) {
            if (flash.sprite.expired()) {
                slot = &flash;
                break;
            }
            if (flash.untilMs < slot->untilMs) slot = &flash;
        }
        if (auto old = slot->sprite.lock(); old && old != part.sprite && SameLife(*slot)) Tint(*old, kNoTint);
        Tint(*part.sprite, kFlashTint);
        slot->sprite = part.sprite;
        slot->enemy = enemy.weak_from_this();
        slot->life = enemy.Lives();
        slot->untilMs = b.rt.NowMs() + kHitFlashMs;
    }
    // A shot already leaves its marks where it struck; a slash throws blood.
    if (melee && b.game.profile.GetBloodOn() && b.Layers.GetDecalLayer()) {
        const double scale = std::max(0.3, enemy.SetScale);
        for (size_t i = 0; i < std::size(kDropTurns); ++i) {
            DecalLook look = kBloodDrop;
            look.angle = kDropTurns[i];
            look.scale = kBloodDrop.scale * scale;
            b.game.particles.CreateDecal(b.Layers.GetDecalLayer().get(), look,
                                         x - b.Camera.GetCameraOffset() + kDropOffsets[i][0] * scale,
                                         y + kDropOffsets[i][1] * scale);
        }
    }
}

}  // namespace bm
