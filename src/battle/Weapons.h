#pragma once
// The weapon table and its upgrades, putting a weapon in hand, and the attack input: swipes for the
// blades and the chainsaw (stamina, winded, motor, trail, slash sounds), taps for the guns
// (ammunition, pellets, gunshot marks), and the hit search through EnemyLayer.

#include <optional>
#include <string>

#include "battle/BattleState.h"
#include "effects/Partical.h"
#include "platform/Input.h"
#include "profile/Items.h"

namespace bm {

class Enemy;
struct EnemyPart;

/// One row of the weapon table at upgrade level L. Empty optionals keep the battle's value.
struct WeaponStats {
    std::string EquippedWeapon;
    WeaponClassWord WeaponClass;
    UsageWord WeaponUsageType;
    double WeaponDamage = 0;
    double WeaponCost = 0;
    std::optional<double> WeaponSplash;
    std::optional<double> TrailWidth;
    std::optional<int> TrailTime;
};

/// The attack listener names: every touch for the blades and the chainsaw, taps for the guns.
inline constexpr const char* kMeleeListener = "OnMeleeTouch";
inline constexpr const char* kRangedListener = "OnRangedTap";

/// A pellet's mark where it lands: one masked mark of 100 x 100 points, spray 20, growing for 8
/// frames, fading by 0.1 a frame.
inline constexpr DecalLook kGunShotMark{
    "ParticleGraphics/GunShot.png", 1, 1, 20, 0, 40, 8, 0.1, true, false, 100, 100};

/// Weapon index 1..7 at upgrade level L (other indexes are taken as 1).
WeaponStats WeaponFor(int index, int level);
/// Damage factor of a body part: "Head" 2, "Body" 1, the arms 0.5.
double PartDamageFactor(const std::string& partName);
/// Pellets of a shot: the whole part of floor(damage / 55) * (splash / 15).
double PelletFactor(double damage, double splash);

/// Puts weapon 1..7 in hand with the profile's upgrade level of it.
void EquipWeapon(BattleState& b, int index);
/// Registers the handler of WeaponClass: every touch for "Melee", taps for "Range".
void EnableWeapon(BattleState& b);
/// Unregisters the attack handler.
void DisableWeapon(BattleState& b);

bool OnMeleeTouch(BattleState& b, const TouchEvent& event);
bool OnRangedTap(BattleState& b, const TapEvent& event);
/// One blow on a part of an active zombie: the part loses 2 x WeaponDamage, the zombie
/// WeaponDamage x the part's factor.
void HitEnemyPart(BattleState& b, const std::string& partName, Enemy& enemy, EnemyPart& part);

/// With SoundOn: the chainsaw's sawing accent with the chainsaw in hand (its motor loops on
/// regardless), else one of the three slash sounds.
void playRandomSlashSound(BattleState& b);
/// The most pellets a shot of any gun fires at the profile's levels.
int MostPellets(const BattleState& b);
/// Makes the swipe trail's lines ahead of play, so a stroke makes none.
void PrepareSwipeTrail(BattleState& b);
/// Loads the swing and motor sounds ahead of play, so the first stroke loads nothing.
void PreloadWeaponSounds(BattleState& b);

}  // namespace bm
