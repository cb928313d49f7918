#pragma once
// The player's vitals in a battle: life, stamina and its recovery, armour, ammunition and fuel.
// The HUD shows them; blows (HurtPlayer), the weapons and the pause screen's supplies change them.

namespace bm {

struct PlayerVitals {
    double PlayerLife = 100;
    double Stamina = 100;
    double StaminaRegen = 0.5;
    bool StaminaExhausted = false;
    int ExhaustTimer = 0;
    /// Spent the last of the stamina: no swipe until it is back to 25.
    bool Winded = false;
    int Armor = 0;
    int Ammo = 0;
    double Fuel = 0;
    /// No health pack used this battle (the invincible merit).
    bool Untouched = true;
};

}  // namespace bm
