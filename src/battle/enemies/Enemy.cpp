/*
 * Builds zombies from the rig and kind tables, pools them with crowbars and splashes, and carries
 * damage through to death. A zombie is made in two stages: BuildRig creates its sprites once, and
 * Revive then sets what a life changes, so Revive needs a built rig. ApplyPose places the sprites
 * and measures the rig box, which the foot line and the blocking tests read later. DealDamage ends
 * a life by taking the zombie out of its layer. The pool still holds it, and TakeEnemy can hand it
 * out again once no other reference is left.
 */
#include "battle/enemies/Enemy.h"

#include <algorithm>
#include <cmath>

#include "audio/AudioSystem.h"
#include "battle/enemies/RigData.h"
#include "widgets/movieclip.h"

namespace bm {

namespace {
// Frame files and sizes of every part sprite, made once per kind from the rig table.
struct PartFrames {
    // The three lists run in parallel: entry n - 1 describes frame n, since frames are counted
    // from 1.
    std::vector<std::string> files;
    std::vector<float> widths, heights;
};
struct KindFrames {
    std::array<PartFrames, kPartCount> parts;
};

// Every kind's at the first use, so no later zombie's kind builds anything; never changed after.
const KindFrames& FramesOf(KindId kind) {
    // The table lives until the program ends, so references into it, such as those RigFrames
    // returns, stay valid.
    static const std::array<KindFrames, kKindCount> table = [] {
        std::array<KindFrames, kKindCount> kinds;
        for (KindId id : kKindIds) {
            KindFrames& frames = kinds[static_cast<size_t>(id)];
            for (size_t i = 0; i < kPartCount; ++i) {
                rig::SpriteFrames f = rig::PartSprite(rig::RigOf(id), static_cast<PartId>(i));
                frames.parts[i] = PartFrames{std::move(f.files), std::move(f.widths), std::move(f.heights)};
            }
        }
        return kinds;
    }();
    return table[static_cast<size_t>(kind)];
}

const rig::Pose& PoseData(KindId id, Pose pose) {
    const rig::KindRig& kind = rig::RigOf(id);
    if (const rig::Pose* p = rig::PoseOf(kind, pose)) return *p;
    // A kind without this attitude: the plain strike stands in for the alternate one, walk B for
    // walk C. The behaviour never asks for these; the fallback only keeps a slip harmless.
    if (pose == Pose::AltStrike) return PoseData(id, Pose::Strike);
    if (pose == Pose::WalkC) return PoseData(id, Pose::WalkB);
    // The recursion ends here: a kind with neither AltStrike nor Strike lands on walk A. Every rig
    // must therefore define walk A.
    return *rig::PoseOf(kind, rig::PoseLabel::WalkA);
}

// Life of a zombie that has died; DealDamage acts only above it, so a zombie dies once.
constexpr double kDeathMark = -99999999999999.0;
// Life of a thrown object once destroyed.
constexpr double kDestroyedMark = -999999.0;
}  // namespace

// DealDamage recognises a headshot by comparing with these names, and PartNamed searches by them,
// so a changed name must change for callers that spell it out too.
const char* PartName(PartId id) {
    switch (id) {
        case PartId::RightUpperArm:
            return "RightUpperArm";
        case PartId::LeftUpperArm:
            return "LeftUpperArm";
        case PartId::Body:
            return "Body";
        case PartId::Head:
            return "Head";
        case PartId::RightLowerArm:
            return "RightLowerArm";
        case PartId::LeftLowerArm:
            return "LeftLowerArm";
    }
    return "Body";
}

// ---------------------------------------------------------------------------------------------

Enemy::Enemy(EnemyHost& b) : LayerObject(layer::Enemy), battle(b) {
    // The index in parts_ equals the PartId value; Part() relies on that and indexes without a
    // search. The sprites stay null until BuildRig.
    for (size_t i = 0; i < kPartCount; ++i) {
        parts_[i].id = static_cast<PartId>(i);
        parts_[i].Name = PartName(parts_[i].id);
    }
}

bool Enemy::IsActive() const { return Type == layer::Enemy && Life > 0 && HeadAttached; }

void Enemy::DealDamage(double damage, std::string_view part) {
    // With Life 30, a blow of 50 leaves -20, which lies between the mark and 0, so the death below
    // runs. A later call finds the mark itself and returns.
    if (Life > 0) Life -= damage;
    if (!(Life <= 0 && Life > kDeathMark)) return;

    // Keep this object alive until the death is complete: removal may drop the last owner.
    auto keep = shared_from_this();
    // The splash sits 40 units above y, shrunk with depth: at SetScale 0.5 it is 20 above.
    DeathEmitter(battle, x, static_cast<float>(y - 40 * SetScale), static_cast<float>(SetScale));
    battle.Stage.EnemiesKilled += 1;
    const bool headshot = part == PartName(PartId::Head);
    if (headshot) battle.Stage.HeadshotKills += 1;
    battle.Events.kills.push_back({kind, headshot, Score, x, y});
    // The mark is set before the calls that leave this object, so a blow dealt from inside one of
    // them cannot start a second death.
    Life = kDeathMark;
    battle.rt.SetFocus(nullptr);
    RemoveSelf();
    battle.ScoreKill(Score);
}

EnemyPart* Enemy::PartOf(const DisplayObject* child) {
    for (auto& p : parts_) {
        if (p.sprite.get() == child) return &p;
    }
    return nullptr;
}

// The index is a drawing position, not a PartId. ApplyPose can reorder the children, so an index
// must not be kept across a change of pose.
EnemyPart* Enemy::PartAtChild(size_t childIndex) {
    if (childIndex >= NumChildren()) return nullptr;
    return PartOf(ChildAt(childIndex));
}

EnemyPart* Enemy::PartNamed(std::string_view partName) {
    for (auto& p : parts_) {
        if (p.Name == partName) return &p;
    }
    return nullptr;
}

// The kind must be set first, because it selects the frames. This runs once per object: a second
// run would add another set of sprites to the group.
void Enemy::BuildRig() {
    for (size_t i = 0; i < kPartCount; ++i) {
        const PartFrames& f = FramesOf(kind).parts[i];
        parts_[i].sprite = movieclip::newAnim(battle.rt, this, f.files, 1, &f.widths, &f.heights);
    }
    ApplyPose(Pose::WalkA);
}

void Enemy::Revive() {
    lives_ += 1;
    Action = action::Walking;
    StunCounter = 0;
    StunSlash = false;
    SetScale = 1;
    IntroSlidePoint = 0;
    HeadAttached = LeftUpperArmAttached = RightUpperArmAttached = true;
    LeftLowerArmAttached = RightLowerArmAttached = true;
    const KindStats s = RowOf(kind).StatsAt(battle.Stage.Difficulty);
    AttackPower = s.AttackPower;
    Life = s.Life;
    Score = s.Score;
    AttackSpeed = s.AttackSpeed;
    // Speed is drawn before MoveRate. Swapping the two, or adding a draw, would shift what follows
    // in a seeded battle. A SpeedBase of 10 gives a Speed of 11 to 16.
    Speed = s.SpeedBase + battle.rt.Rng().Int(1, 6);
    Position = 1;
    NextPosition = 2;
    MoveRate = battle.rt.Rng().Int(8, 12);
    // A full timer makes the first step due at once, since Walk moves to pose 2 when PosTimer
    // reaches MoveRate.
    PosTimer = MoveRate;
    AttackTimer = 0;
    SizeModifier = s.SizeModifier;

    x = y = 0;
    rotation = 0;
    xScale = yScale = 1;
    pivotX = pivotY = 0;
    alpha = 1;
    visible = true;
    touchListener = nullptr;
    tapListener = nullptr;
    // Shares of the zombie's Life, in PartId order. A Life of 50 gives parts of 50, 25, 10 and 5.
    // Below a Life of 10 the forearms or other 0.1 parts would start under 1, where the enemy loop
    // severs arms.
    const double partLife[kPartCount] = {0.2, 0.2, 1.0, 0.5, 0.1, 0.1};
    for (size_t i = 0; i < kPartCount; ++i) {
        EnemyPart& p = parts_[i];
        p.Life = partLife[i] * Life;
        movieclip::Anim& sprite = *p.sprite;
        sprite.visible = true;
        sprite.alpha = 1;
        sprite.xScale = sprite.yScale = 1;
        // Frames count from 1. Tint and alpha are reset on hidden frames too, so a later pose does
        // not show marks from the last life.
        for (int f = 1; f <= sprite.FrameCount(); ++f) {
            Image& image = *sprite.FrameImage(f);
            image.tint = Color{};
            image.alpha = 1;
            image.visible = f == sprite.CurrentFrame();
        }
    }
    ApplyPose(Pose::WalkA);
    // Measured after the parts are visible again and the pose is set, so it covers the whole rig.
    // It then stays fixed while RigWidth follows poses and lost limbs.
    ProxyWidth = RigWidth();
}

void Enemy::ApplyPose(Pose pose) {
    const rig::Pose& data = PoseData(kind, pose);
    pose_ = pose;
    // Reorder by bringing each part to the front in turn; already in order, nothing moves.
    bool inOrder = NumChildren() == kPartCount;
    for (size_t i = 0; inOrder && i < kPartCount; ++i) {
        inOrder = ChildAt(i) == Part(data.order[i]).sprite.get();
    }
    if (!inOrder) {
        for (size_t i = 0; i < kPartCount; ++i) ToFront(Part(data.order[i]).sprite.get());
    }
    // Resetting every part also undoes a forearm that Walk moved by hand.
    for (size_t i = 0; i < kPartCount; ++i) {
        auto& sprite = *parts_[i].sprite;
        sprite.stopAtFrame(data.frame);
        sprite.rotation = 0;
        sprite.pivotX = 0;
        sprite.pivotY = 0;
        sprite.x = data.offset[i].x;
        sprite.y = data.offset[i].y;
    }
    // This must follow the loop, which zeroes all rotations, and come before RefreshBounds, which
    // counts the turn.
    if (data.turnedPart) Part(*data.turnedPart).sprite->rotation = data.turnDegrees;
    RefreshBounds();
}

void Enemy::RefreshBounds() {
    double x1, y1, x2, y2;
    BoundsAsPosed(x1, y1, x2, y2);
    rigWidth_ = x2 - x1;
    rigHeight_ = y2 - y1;
}

void Enemy::BoundsAsPosed(double& x1, double& y1, double& x2, double& y2) const {
    bool any = false;
    // With no visible part the box stays at zero width and height.
    x1 = y1 = x2 = y2 = 0;
    for (const auto& p : parts_) {
        // As the display counts them: severed (hidden) parts drop out, blank placeholders stay.
        if (!p.sprite || !p.sprite->visible) continue;
        const int frame = p.sprite->CurrentFrame();
        const PartFrames& f = FramesOf(kind).parts[static_cast<size_t>(p.id)];
        if (frame < 1 || frame > static_cast<int>(f.widths.size())) continue;
        const double hw = f.widths[frame - 1] / 2.0;
        const double hh = f.heights[frame - 1] / 2.0;
        // A part turns about its centre; take the box of the turned image.
        const double rad = p.sprite->rotation * 3.14159265358979323846 / 180.0;
        const double c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
        // A 40 by 20 image turned 90 degrees has c = 0 and s = 1, so ex = 10 and ey = 20: width
        // and height change places.
        const double ex = hw * c + hh * s, ey = hw * s + hh * c;
        const double cx = p.sprite->x, cy = p.sprite->y;
        // The first part sets the box outright; merging it with the initial zeros would force the
        // origin into the box.
        if (!any) {
            x1 = cx - ex, x2 = cx + ex, y1 = cy - ey, y2 = cy + ey;
            any = true;
        } else {
            x1 = std::min(x1, cx - ex), x2 = std::max(x2, cx + ex);
            y1 = std::min(y1, cy - ey), y2 = std::max(y2, cy + ey);
        }
    }
}

// With y 200, a rig height of 120 and SetScale 0.5 the foot line is 200 + 30 = 230.
double Enemy::FootLine() const { return y + rigHeight_ / 2 * SetScale; }

void Enemy::ApplyScale() {
    xScale = static_cast<float>(SetScale);
    yScale = static_cast<float>(SetScale);
}

double Enemy::DepthScale() const {
    // The scale runs in a straight line from 0 at HorizonY to SizeModifier at GroundY: with the
    // lines at 100 and 300, y 200 gives half of SizeModifier. The two lines must differ.
    return (y - battle.Stage.HorizonY) / static_cast<double>(battle.Stage.GroundY - battle.Stage.HorizonY) *
           SizeModifier;
}

namespace {
// A zombie of the kind with its rig built and no life yet.
std::shared_ptr<Enemy> BuildEnemy(EnemyHost& b, KindId kind) {
    auto e = std::make_shared<Enemy>(b);
    e->kind = kind;
    e->Name = std::string(RowOf(kind).name);
    e->BuildRig();
    return e;
}
}  // namespace

std::shared_ptr<Enemy> NewEnemy(EnemyHost& b, KindId kind) {
    auto e = BuildEnemy(b, kind);
    e->Revive();
    return e;
}

void BuildEnemyPools(EnemyHost& b, int zombies, int crowbars, int splashes) {
    bool throwing = false;
    for (KindId kind : kKindIds) {
        const size_t k = static_cast<size_t>(kind);
        // A kind beyond the end of KindWeights counts as not fielded, like one of weight 0, and
        // gets no pool.
        if (k >= b.Stage.KindWeights.size() || b.Stage.KindWeights[k] <= 0) continue;
        throwing = throwing || RowOf(kind).behaviour.throws;
        auto& pool = b.Pools.zombies[k];
        // Room for twice the number lets the pool grow during play without moving its storage
        // until it has doubled.
        pool.reserve(static_cast<size_t>(zombies) * 2);
        while (pool.size() < static_cast<size_t>(zombies)) pool.push_back(BuildEnemy(b, kind));
    }
    if (!throwing) crowbars = 0;  // no kind here throws one
    b.Pools.crowbars.reserve(static_cast<size_t>(crowbars) * 2);
    while (b.Pools.crowbars.size() < static_cast<size_t>(crowbars)) b.Pools.crowbars.push_back(NewCrowbar(b));
    b.Pools.splashes.reserve(static_cast<size_t>(splashes) * 2);
    while (b.Pools.splashes.size() < static_cast<size_t>(splashes)) b.Pools.splashes.push_back(NewSplash(b));
    // Room in the layer and the loop's lists for everything at once.
    size_t most = b.Pools.crowbars.size() + b.Pools.splashes.size();
    for (const auto& pool : b.Pools.zombies) most += pool.size();
    if (b.Layers.GetEnemyLayer()) b.Layers.GetEnemyLayer()->Reserve(2 * most);
    b.Scratch.visit.reserve(2 * most);
    b.Scratch.zombies.reserve(2 * most);
}

std::shared_ptr<Enemy> TakeEnemy(EnemyHost& b, KindId kind) {
    auto& pool = b.Pools.zombies[static_cast<size_t>(kind)];
    std::shared_ptr<Enemy> e = TakeFree(pool);
    if (!e) {
        b.Pools.grown += 1;
        pool.push_back(BuildEnemy(b, kind));
        e = pool.back();
    }
    // Both paths meet here with no random number drawn yet, so whether the pool had a free zombie
    // does not change a seeded battle.
    e->Revive();
    return e;
}

const std::vector<std::string>& RigFrames(KindId kind, PartId part) {
    return FramesOf(kind).parts[static_cast<size_t>(part)].files;
}

// ---------------------------------------------------------------------------------------------

ThrownObject::ThrownObject(EnemyHost& b) : LayerObject(layer::Mover), battle(b) {}

void ThrownObject::DealDamage(double damage) {
    if (!Destructable) return;
    battle.game.audio.PlayCrowbarKnockSFX();
    // From Life 5, a hit of 6 leaves -1 and the next hit removes the object. After that Life is no
    // longer above the mark, so RemoveSelf does not run again.
    if (Life <= 0 && Life > kDestroyedMark) {
        Life = kDestroyedMark;
        RemoveSelf();
    } else {
        Life -= damage;
    }
}

}  // namespace bm
