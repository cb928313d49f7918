#pragma once
// The weapon in hand: its row's values at the profile's upgrade level, the attack input, the swipe
// trail and the slash sounds' pacing. Weapons.cpp changes it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "profile/Items.h"

namespace bm {

struct TrailPoint {
    float x = 0, y = 0;
};

/// Read and set through its accessors; the swipe trail changes only by its own operations.
class WeaponInHand {
  public:
    static constexpr int kSlashSoundPauseMs = 150;
    static constexpr float kSlashSoundDistance = 20;
    static constexpr size_t kTrailLength = 2;

    int GetStartingWeapon() const { return StartingWeapon; }
    void SetStartingWeapon(int value) { StartingWeapon = value; }
    int GetEquippedIndex() const { return EquippedIndex; }
    void SetEquippedIndex(int value) { EquippedIndex = value; }
    const std::string& GetEquippedWeapon() const { return EquippedWeapon; }
    void SetEquippedWeapon(std::string value) { EquippedWeapon = std::move(value); }
    WeaponClassWord GetWeaponClass() const { return WeaponClass; }
    void SetWeaponClass(WeaponClassWord value) { WeaponClass = value; }
    const std::optional<UsageWord>& GetWeaponUsageType() const { return WeaponUsageType; }
    void SetWeaponUsageType(std::optional<UsageWord> value) { WeaponUsageType = std::move(value); }
    double GetWeaponDamage() const { return WeaponDamage; }
    void SetWeaponDamage(double value) { WeaponDamage = value; }
    double GetWeaponCost() const { return WeaponCost; }
    void SetWeaponCost(double value) { WeaponCost = value; }
    double GetWeaponSplash() const { return WeaponSplash; }
    void SetWeaponSplash(double value) { WeaponSplash = value; }
    double GetTrailWidth() const { return TrailWidth; }
    void SetTrailWidth(double value) { TrailWidth = value; }
    int GetTrailTime() const { return TrailTime; }
    void SetTrailTime(int value) { TrailTime = value; }
    bool GetChainsawRunning() const { return ChainsawRunning; }
    void SetChainsawRunning(bool value) { ChainsawRunning = value; }
    bool GetAttackInputLive() const { return AttackInputLive; }
    void SetAttackInputLive(bool value) { AttackInputLive = value; }
    bool GetSlashSoundReady() const { return SlashSoundReady; }
    void SetSlashSoundReady(bool value) { SlashSoundReady = value; }
    uint64_t GetSlashSoundTimer() const { return SlashSoundTimer; }
    void SetSlashSoundTimer(uint64_t value) { SlashSoundTimer = value; }

    const std::vector<TrailPoint>& GetSwipeTrail() const { return SwipeTrail; }
    /// The newest point first; the oldest beyond kTrailLength goes.
    void AddTrailPoint(TrailPoint point) {
        SwipeTrail.insert(SwipeTrail.begin(), point);
        if (SwipeTrail.size() > kTrailLength) SwipeTrail.pop_back();
    }
    void ClearTrail() { SwipeTrail.clear(); }
    /// Room for the whole trail, so a stroke allocates nothing.
    void ReserveTrail() { SwipeTrail.reserve(kTrailLength + 1); }

  private:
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
};

}  // namespace bm
