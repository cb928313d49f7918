#pragma once
// The player's vitals in a battle: life, stamina and its recovery, armour, ammunition and fuel.
// The HUD shows them; blows (HurtPlayer), the weapons and the pause screen's supplies change them.

namespace bm {

/// Read and set through its accessors; the changes the rules make by amounts are its operations.
class PlayerVitals {
  public:
    double GetPlayerLife() const { return PlayerLife; }
    void SetPlayerLife(double value) { PlayerLife = value; }
    double GetStamina() const { return Stamina; }
    void SetStamina(double value) { Stamina = value; }
    double GetStaminaRegen() const { return StaminaRegen; }
    void SetStaminaRegen(double value) { StaminaRegen = value; }
    bool GetStaminaExhausted() const { return StaminaExhausted; }
    void SetStaminaExhausted(bool value) { StaminaExhausted = value; }
    int GetExhaustTimer() const { return ExhaustTimer; }
    void SetExhaustTimer(int value) { ExhaustTimer = value; }
    bool GetWinded() const { return Winded; }
    void SetWinded(bool value) { Winded = value; }
    int GetArmor() const { return Armor; }
    void SetArmor(int value) { Armor = value; }
    int GetAmmo() const { return Ammo; }
    void SetAmmo(int value) { Ammo = value; }
    double GetFuel() const { return Fuel; }
    void SetFuel(double value) { Fuel = value; }
    bool GetUntouched() const { return Untouched; }
    void SetUntouched(bool value) { Untouched = value; }

    void LoseLife(double amount) { PlayerLife -= amount; }
    void SpendStamina(double amount) { Stamina -= amount; }
    /// One frame's recovery while not exhausted.
    void RegainStamina() { Stamina += StaminaRegen; }
    void CountExhaust() { ExhaustTimer += 1; }
    void SpendFuel(double amount) { Fuel -= amount; }
    void SpendRound() { Ammo -= 1; }
    void LoseArmorPoint() {
        if (Armor > 0) Armor -= 1;
    }

  private:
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
