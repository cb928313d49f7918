#pragma once
// The weapon in hand: its row's values at the profile's upgrade level, the attack input, the swipe
// trail and the slash sounds' pacing. Weapons.cpp changes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "profile/Items.h"

namespace bm {

struct TrailPoint {
    float x = 0, y = 0;
};

struct WeaponInHand {
    /// The battle setup's weapon; 0 once a change away from it has cost the one-weapon merits.
    int StartingWeapon = 1;
    int EquippedIndex = 0;                // 1..7, 0 before the first EquipWeapon
    std::string EquippedWeapon = "None";  // the name, for showing; the row of EquippedIndex says the rest
    WeaponClassWord WeaponClass = weaponclass::Melee;
    std::optional<UsageWord> WeaponUsageType;  // unset until the first weapon change
    double WeaponDamage = 0;
    double WeaponCost = 0;
    double WeaponSplash = 0;
    double TrailWidth = 5;
    int TrailTime = 300;
    bool ChainsawRunning = false;
    bool AttackInputLive = false;  // a touch or tap listener of the weapon in hand is registered
    bool SlashSoundReady = true;
    uint64_t SlashSoundTimer = 0;
    std::vector<TrailPoint> SwipeTrail;  // newest first, at most 2

    static constexpr int kSlashSoundPauseMs = 150;
    static constexpr float kSlashSoundDistance = 20;
    static constexpr size_t kTrailLength = 2;
};

}  // namespace bm
