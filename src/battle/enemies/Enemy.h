#pragma once
// The objects of EnemyLayer: zombies ("Enemy"), thrown crowbars ("Mover") and death splashes
// ("Body"). Each is a display group carrying its record's fields by name.
//
// For the hit search: a blow that lands on part `p` of an active zombie `e` does
//     p->Life -= 2 * WeaponDamage;
//     if (e->Life > 0) e->DealDamage(WeaponDamage * factor, p->Name);
// (factor 2 for "Head", 1 for "Body", 0.5 for the arms). Walk the zombie's children from the last to
// the first and map each one to its part with PartAtChild(i); a part with Life <= 0 cannot be struck.
// A melee slash also sets e->StunSlash. A thrown object takes ThrownObject::DealDamage(damage).
// DealDamage may remove the object from EnemyLayer: hold a reference while calling it if the
// object is used afterwards.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/enemies/EnemyHost.h"
#include "battle/enemies/Kinds.h"
#include "battle/enemies/Parts.h"
#include "widgets/movieclip.h"

namespace bm {

const char* PartName(PartId id);

/// One body part: a frame-sequence sprite with one frame per view of the kind, and the part's own
/// life (a limb comes off once it is below 1).
struct EnemyPart {
    PartId id = PartId::Body;
    std::string Name;
    double Life = 0;
    std::shared_ptr<movieclip::Anim> sprite;
};

class Enemy : public LayerObject {
  public:
    explicit Enemy(EnemyHost& battle);

    // ---- the enemy record
    std::string Name;  // the kind's name (Kinds.h)
    ActionWord Action = action::Walking;
    int StunCounter = 0;
    bool StunSlash = false;
    double SetScale = 1;  // current depth scale, applied to both scales of the group
    double SizeModifier = 1;
    double IntroSlidePoint = 0;  // world x; "SidePops" only
    bool HeadAttached = true;
    bool LeftUpperArmAttached = true;
    bool RightUpperArmAttached = true;
    bool LeftLowerArmAttached = true;
    bool RightLowerArmAttached = true;
    int AttackPower = 0;
    double Life = 0;
    int Score = 0;
    int Position = 1;
    int NextPosition = 2;
    int MoveRate = 10;
    int PosTimer = 10;
    int AttackTimer = 0;
    int AttackSpeed = 25;
    int Speed = 15;
    double ProxyWidth = 0;  // unscaled rig width in walk pose A, taken at creation

    /// Takes damage; at 0 or less the zombie dies once: splash, kill count, headshot when `part` is
    /// "Head", removal from EnemyLayer, score. `part` is empty when no part was struck.
    void DealDamage(double damage, std::string_view part = {});

    /// "Enemy", alive and with its head on: only such a zombie moves, blocks, attacks and is hit.
    bool IsActive() const;

    /// Starts a life: the record's statistics for the battle's Difficulty (drawing Speed, then
    /// MoveRate), every part back on at full life and untinted, the group at the origin, posed walk
    /// A. A zombie taken from the pool carries nothing of its last life.
    void Revive();
    /// Lives begun so far: a pooled zombie's count tells one life from the next.
    unsigned Lives() const { return lives_; }

    // ---- the rig
    /// Builds the six part sprites of `kind`, posed walk A (no random draw; Revive gives the lives).
    void BuildRig();
    void ApplyPose(Pose pose);
    /// The pose applied last.
    Pose CurrentPose() const { return pose_; }
    /// The part shown as child `childIndex` of the group (drawing order), or nullptr.
    EnemyPart* PartAtChild(size_t childIndex);
    EnemyPart* PartOf(const DisplayObject* child);
    EnemyPart* PartNamed(std::string_view name);
    EnemyPart& Part(PartId id) { return parts_[static_cast<size_t>(id)]; }
    const EnemyPart& Part(PartId id) const { return parts_[static_cast<size_t>(id)]; }

    /// Unscaled width and height of the rig as it now stands, counted as the display counts them
    /// (severed, hidden parts drop out). Kept up to date by ApplyPose and RefreshBounds.
    double RigWidth() const { return rigWidth_; }
    double RigHeight() const { return rigHeight_; }
    /// Recomputes the rig box after a part was moved by hand.
    void RefreshBounds();
    /// y + half the unscaled rig height x SetScale.
    double FootLine() const;
    /// Puts SetScale into both scales of the group.
    void ApplyScale();
    /// Depth scale at the current y with the kind's size factor, uncapped.
    double DepthScale() const;

    EnemyHost& battle;
    KindId kind = KindId::Basic;  // Name as a kind
    const KindRow& Row() const { return RowOf(kind); }

  private:
    void BoundsAsPosed(double& x1, double& y1, double& x2, double& y2) const;
    std::array<EnemyPart, kPartCount> parts_;
    Pose pose_ = Pose::WalkA;
    unsigned lives_ = 0;
    double rigWidth_ = 0, rigHeight_ = 0;
};

/// A crowbar in flight ("Mover"): grows and turns until it reaches the player.
class ThrownObject : public LayerObject {
  public:
    explicit ThrownObject(EnemyHost& battle);
    double SetScale = 1;
    double Life = 5;
    bool Destructable = true;
    /// The kind that threw it: the crowbar strikes as hard as its arm.
    KindId Thrower = KindId::Thrower;
    /// The first hit only lowers Life; a hit that finds Life at or below 0 destroys the object.
    void DealDamage(double damage);

    EnemyHost& battle;
    std::shared_ptr<movieclip::Anim> sprite;
};

/// The splash a zombie leaves where it dies ("Body"); the enemy loop removes it once empty.
class DeathSplash : public LayerObject {
  public:
    DeathSplash() : LayerObject(layer::Body) {}
    /// Its two images, kept for the next death when they leave the splash.
    ImageRef remains, spatter;
};

// ---- the objects of EnemyLayer by their Type
inline Enemy* AsEnemy(LayerObject* object) {
    return object && object->Type == layer::Enemy ? static_cast<Enemy*>(object) : nullptr;
}
inline ThrownObject* AsThrown(LayerObject* object) {
    return object && object->Type == layer::Mover ? static_cast<ThrownObject*>(object) : nullptr;
}
inline const Enemy* AsEnemy(const LayerObject* object) {
    return object && object->Type == layer::Enemy ? static_cast<const Enemy*>(object) : nullptr;
}
inline Enemy* AsEnemy(DisplayObject* child) { return AsEnemy(AsLayerObject(child)); }
inline const Enemy* AsEnemy(const DisplayObject* child) { return AsEnemy(AsLayerObject(child)); }
inline ThrownObject* AsThrown(DisplayObject* child) { return AsThrown(AsLayerObject(child)); }

/// Builds a zombie of a kind without placing it (no random draws but Speed and MoveRate, and the
/// record's statistics for the battle's Difficulty). Tests use it to set up a scene by hand; the
/// battle takes its zombies from the pool (TakeEnemy). The caller positions it, sets Action and
/// calls ApplyScale.
std::shared_ptr<Enemy> NewEnemy(EnemyHost& battle, KindId kind);

// ---- the pools (EnemyHost::Pools): what the battle shows is made when it is built
/// Makes `zombies` ready zombies of every kind the stage fields, and room for crowbars and
/// splashes. Draws no random number.
void BuildEnemyPools(EnemyHost& b, int zombies, int crowbars, int splashes);
/// A pooled zombie nobody else holds, revived (see Enemy::Revive); a new one, counted in
/// Pools.grown, only when every one of its kind is in use.
std::shared_ptr<Enemy> TakeEnemy(EnemyHost& b, KindId kind);
/// A crowbar for CreateProjectile, and a splash with its two images for DeathEmitter, not yet shown.
std::shared_ptr<ThrownObject> NewCrowbar(EnemyHost& b);
std::shared_ptr<DeathSplash> NewSplash(EnemyHost& b);
/// The first object of the pool that the pool alone holds, or nullptr.
template <class T>
std::shared_ptr<T> TakeFree(const std::vector<std::shared_ptr<T>>& pool) {
    for (const auto& object : pool) {
        if (object.use_count() == 1) return object;
    }
    return nullptr;
}

/// The frames of a part, in frame order ("EnemyGraphics/BasicFrontHead.png", ...).
const std::vector<std::string>& RigFrames(KindId kind, PartId part);

// ---- operations of the enemy modules
void CreateZombie(EnemyHost& b, PlacementWord placement);
void PreloadRigImages(EnemyHost& b);
/// Step 7 of a battle frame: every child of EnemyLayer, top-most first.
void EnemyLoop(EnemyHost& b);
void DeathEmitter(EnemyHost& b, float x, float y, float scale);
/// A thrown object of the kind of blow it deals; "Crowbar" is the only one there is. `thrower` is
/// the kind whose arm it strikes with.
void CreateProjectile(EnemyHost& b, AttackTypeWord kind, float x, float y, KindId thrower = KindId::Thrower);

}  // namespace bm
