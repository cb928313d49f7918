#include "battle/Weapons.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "audio/AudioSystem.h"
#include "battle/FirstBattleHint.h"
#include "battle/Handlers.h"
#include "battle/HitFeedback.h"
#include "battle/Hud.h"
#include "battle/enemies/Enemy.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "profile/Items.h"
#include "profile/varibles.h"
#include "widgets/movieclip.h"

namespace bm {
namespace {

// The blades' swing sounds; a weapon's own are in its row (profile/Items.h).
constexpr const char* kSlashFiles[] = {"Sound/slash1.mp3", "Sound/slash2.mp3", "Sound/slash3.wav"};
constexpr float kChainsawSoundDistance = 30;
// Zones of the play area below the HUD strip.
constexpr float kSwipeTop = 50;
constexpr float kChainsawStartTop = 44;
constexpr float kChainsawStartLeft = 48;  // clear of the show-items button
constexpr float kShotTop = 44;

bool SoundOn(const BattleState& b) { return b.game.profile.GetSoundOn(); }

// The row of the weapon in hand (the knife's before the first EquipWeapon).
const WeaponNumbers& InHand(const BattleState& b) {
    const ItemRow* item = ItemAt(b.Weapon.GetEquippedIndex());
    return (item && item->IsWeapon() ? item : ItemAt(1))->weapon;
}

bool Spends(const BattleState& b, UsageWord usage) { return b.Weapon.GetWeaponUsageType() == usage; }

bool EnemyLayerExists(const BattleState& b) {
    return b.Layers.GetEnemyLayer() && b.Layers.GetEnemyLayer()->Parent() != nullptr;
}

// The end of a touch, however it ended; a cancelled touch leaves no finger on the screen either.
bool TouchOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

void MakeSlashSoundRearm(BattleState& b) {
    b.SlashSoundRearm = Guarded(b, [](BattleState& s) {
        s.Weapon.SetSlashSoundReady(true);
        s.Weapon.SetSlashSoundTimer(0);
    });
}

void SlashSound(BattleState& b, float x, float y, float distance) {
    if (b.Weapon.GetSwipeTrail().empty() || !b.Weapon.GetSlashSoundReady() || !SoundOn(b)) return;
    const TrailPoint& newest = b.Weapon.GetSwipeTrail().front();
    if (std::hypot(x - newest.x, y - newest.y) <= distance) return;
    playRandomSlashSound(b);
    b.Weapon.SetSlashSoundReady(false);
    if (!b.SlashSoundRearm) MakeSlashSoundRearm(b);
    b.Weapon.SetSlashSoundTimer(b.rt.After(WeaponInHand::kSlashSoundPauseMs, std::ref(b.SlashSoundRearm)));
}

float Toward(float from, float to) { return from == to ? from : (from < to ? from - 1 : from + 1); }

// A free line of the trail's pool (a new one, counted, when every one is drawn).
LineRef TakeTrailLine(BattleState& b) {
    for (const LineRef& line : b.TrailLines) {
        if (line.use_count() == 1) {
            b.rt.CancelTweensOf(line.get());
            return line;
        }
    }
    b.Pools.grown += 1;
    b.TrailLines.push_back(std::make_shared<Line>());
    return b.TrailLines.back();
}

void SwipeStep(BattleState& b, float x, float y) {
    b.Weapon.AddTrailPoint({x, y});
    if (!b.Layers.GetTrailLayer()) return;
    const bool blade = Spends(b, usage::Stamina);
    for (const TrailPoint& p : b.Weapon.GetSwipeTrail()) {
        // Blade trails start a point short of the old position, away from the finger.
        const float sx = blade ? Toward(p.x, x) : p.x;
        const float sy = blade ? Toward(p.y, y) : p.y;
        LineRef line = TakeTrailLine(b);
        line->x1 = sx;
        line->y1 = sy;
        line->x2 = x;
        line->y2 = y;
        line->width = static_cast<float>(b.Weapon.GetTrailWidth());
        b.Layers.GetTrailLayer()->Add(line);
        TweenSpec narrow;
        narrow.time = b.Weapon.GetTrailTime();
        narrow.width = 0.0f;
        // The tween holds the line weakly and ends only while it exists.
        b.rt.To(line, narrow, [raw = line.get()] { raw->RemoveSelf(); });
    }
}

// The motor is heard while it runs and the battle takes attacks: a pause, a victory or a defeat
// silences it.
void MotorSound(BattleState& b) {
    // The motor of the weapon that runs one; only one weapon does, and only it sets ChainsawRunning.
    static constexpr std::string_view kMotor = [] {
        for (const ItemRow& item : kItems)
            if (!item.weapon.sounds.motor.empty()) return item.weapon.sounds.motor;
        return std::string_view{};
    }();
    b.game.audio.RunMotor(kMotor, b.Weapon.GetChainsawRunning() && b.Weapon.GetAttackInputLive());
}

void PlayChainsawEmpty(BattleState& b) {
    if (SoundOn(b)) b.game.audio.PlayEffect(InHand(b).sounds.empty);
}

// A swing's or a blow's cost; spending the last of it leaves the player winded.
void SpendStamina(BattleState& b, double amount) {
    b.Vitals.SpendStamina(amount);
    if (b.Vitals.GetStamina() <= 0) {
        b.Vitals.SetWinded(true);
        b.Vitals.SetStamina(0);
    }
}

void StaminaUsage(BattleState& b, const TouchEvent& e) {
    b.Vitals.SetStaminaExhausted(true);
    if (e.phase == TouchPhase::Began && !b.Vitals.GetWinded() && e.y > kSwipeTop)
        SpendStamina(b, b.Weapon.GetWeaponCost() * 50);
    if (e.y > kSwipeTop) {
        if ((b.Vitals.GetStamina() >= 1 && !b.Vitals.GetWinded()) ||
            (b.Vitals.GetStamina() >= 25 && b.Vitals.GetWinded())) {
            b.Vitals.SetWinded(false);
            b.Vitals.SpendStamina(b.Weapon.GetWeaponCost());
            SlashSound(b, e.x, e.y, WeaponInHand::kSlashSoundDistance);
            SwipeStep(b, e.x, e.y);
            if (TouchOver(e.phase)) {
                b.Weapon.ClearTrail();
                b.Vitals.SetStaminaExhausted(false);
            }
        } else {
            b.Vitals.SetWinded(true);
            b.Vitals.SetStaminaExhausted(false);
            b.Weapon.ClearTrail();
        }
    } else {
        b.Vitals.SetStaminaExhausted(false);
    }
}

void FuelUsage(BattleState& b, const TouchEvent& e) {
    b.Vitals.SetStaminaExhausted(false);
    const bool keepRunning = e.y > kSwipeTop && b.Weapon.GetChainsawRunning();
    const bool canStart = e.y > kChainsawStartTop && e.x > kChainsawStartLeft &&
                          !b.Weapon.GetChainsawRunning() &&
                          b.Vitals.GetFuel() >= b.Weapon.GetWeaponCost() * 75;
    if (keepRunning || canStart) {
        if (b.Vitals.GetFuel() >= b.Weapon.GetWeaponCost()) {
            if (!b.Weapon.GetChainsawRunning()) {
                b.Vitals.SpendFuel(b.Weapon.GetWeaponCost() * 75);
                SetUsageBar(b);
                b.Weapon.SetChainsawRunning(true);
            }
            SlashSound(b, e.x, e.y, kChainsawSoundDistance);
            SwipeStep(b, e.x, e.y);
            if (TouchOver(e.phase)) {
                b.Weapon.ClearTrail();
                b.Weapon.SetChainsawRunning(false);
            }
        } else {
            b.Weapon.SetChainsawRunning(false);
            b.Weapon.ClearTrail();
            PlayChainsawEmpty(b);
        }
    } else {
        b.Weapon.SetChainsawRunning(false);
        b.Weapon.ClearTrail();
        if (e.y > kSwipeTop && e.phase == TouchPhase::Began) PlayChainsawEmpty(b);
    }
    MotorSound(b);
}

// The first part of an active zombie under the point, front-most child first. A severed limb stays
// in the rig, hidden: it is not drawn, so it cannot be struck, whatever life it has left.
EnemyPart* PartUnder(Enemy& enemy, float x, float y) {
    for (size_t k = enemy.NumChildren(); k-- > 0;) {
        EnemyPart* part = enemy.PartAtChild(k);
        if (part && part->Life > 0 && part->sprite && part->sprite->visible &&
            part->sprite->ScreenBounds().Contains(x, y)) {
            return part;
        }
    }
    return nullptr;
}

bool Strikable(const Enemy& enemy, float x, float y) {
    return enemy.Life > 0 && enemy.HeadAttached && enemy.ScreenBounds().Contains(x, y);
}

void SlashSearch(BattleState& b, float x, float y) {
    Group& layer = *b.Layers.GetEnemyLayer();
    for (size_t i = layer.NumChildren(); i-- > 0;) {
        // Held, since a blow can take the object out of the layer.
        ObjectRef held = layer.ChildRefAt(i);
        LayerObject* object = AsLayerObject(held.get());
        if (!object) continue;
        Enemy* enemy = AsEnemy(object);
        // A stunned zombie or death remains shield everything drawn below them.
        if ((enemy && enemy->StunSlash) || object->Type == layer::Body) return;
        if (ThrownObject* mover = AsThrown(object)) {
            if (mover->ScreenBounds().Contains(x, y)) {
                mover->DealDamage(b.Weapon.GetWeaponDamage());
                return;
            }
            continue;
        }
        if (!enemy || !Strikable(*enemy, x, y)) continue;
        EnemyPart* part = PartUnder(*enemy, x, y);
        if (!part) continue;
        enemy->StunSlash = true;
        HitEnemyPart(b, part->Name, *enemy, *part);
        if (Spends(b, usage::Stamina)) SpendStamina(b, b.Weapon.GetWeaponCost() * 25);
        ShowHit(b, *enemy, *part, x, y, true);
        return;
    }
}

// One pellet against the layer, top-most object first; returns whether it struck something.
bool PelletSearch(BattleState& b, float x, float y, double pellets) {
    Group& layer = *b.Layers.GetEnemyLayer();
    for (size_t i = layer.NumChildren(); i-- > 0;) {
        ObjectRef held = layer.ChildRefAt(i);
        LayerObject* object = AsLayerObject(held.get());
        if (!object || object->Type == layer::Body) continue;
        if (ThrownObject* mover = AsThrown(object)) {
            if (mover->Destructable && mover->ScreenBounds().Contains(x, y)) {
                mover->DealDamage(pellets > 0 ? b.Weapon.GetWeaponDamage() / pellets
                                              : b.Weapon.GetWeaponDamage());
                return true;
            }
            continue;
        }
        Enemy* enemy = AsEnemy(object);
        if (!enemy || !Strikable(*enemy, x, y)) continue;
        if (EnemyPart* part = PartUnder(*enemy, x, y)) {
            HitEnemyPart(b, part->Name, *enemy, *part);
            ShowHit(b, *enemy, *part, x, y, false);
            return true;
        }
    }
    return false;
}

}  // namespace

WeaponStats WeaponFor(int index, int level) {
    const ItemRow* item = ItemAt(index);
    if (!item || !item->IsWeapon()) item = ItemAt(1);
    const WeaponNumbers& n = item->weapon;
    const double l = level;
    WeaponStats w;
    w.EquippedWeapon = item->name;
    w.WeaponClass = n.weaponClass;
    w.WeaponUsageType = n.usage;
    w.WeaponDamage = n.damage + n.damagePerLevel * l;
    // Blades cost nothing to swing; a gun a round a shot; the chainsaw's motor less with each level.
    if (n.usage == usage::Fuel) {
        w.WeaponCost = std::floor(1000 * (n.usageBase * std::pow(0.98, l))) * 0.001 * 2;
    } else if (n.usage == usage::Ammo) {
        w.WeaponCost = 1;
    }
    if (n.weaponClass == weaponclass::Range) {
        w.WeaponSplash = n.splash + n.splashPerLevel * l;
    } else {
        w.TrailWidth = n.trailWidth;
        w.TrailTime = n.trailTime;
    }
    return w;
}

double PartDamageFactor(const std::string& partName) {
    if (partName == "Head") return 2;
    if (partName == "Body") return 1;
    return 0.5;
}

double PelletFactor(double damage, double splash) { return std::floor(damage / 55) * (splash / 15); }

void EquipWeapon(BattleState& b, int index) {
    // Battle setup offers only weapons 1..7; anything else is taken as the knife.
    if (index < 1 || index > varibles::kWeaponCount) index = 1;
    DisableWeapon(b);
    // A gun start survives changes between the two guns; any other change away clears it for good.
    if (IsGun(b.Weapon.GetStartingWeapon())) {
        if (!IsGun(index)) b.Weapon.SetStartingWeapon(0);
    } else if (b.Weapon.GetStartingWeapon() != index) {
        b.Weapon.SetStartingWeapon(0);
    }
    const WeaponStats w = WeaponFor(index, b.game.profile.GetWeaponsLevelArray(index));
    b.Weapon.SetEquippedIndex(index);
    b.Weapon.SetEquippedWeapon(w.EquippedWeapon);
    b.Weapon.SetWeaponClass(w.WeaponClass);
    b.Weapon.SetWeaponUsageType(w.WeaponUsageType);
    b.Weapon.SetWeaponDamage(w.WeaponDamage);
    b.Weapon.SetWeaponCost(w.WeaponCost);
    if (w.WeaponSplash) b.Weapon.SetWeaponSplash(*w.WeaponSplash);
    if (w.TrailWidth) b.Weapon.SetTrailWidth(*w.TrailWidth);
    if (w.TrailTime) b.Weapon.SetTrailTime(*w.TrailTime);
    // The motor stops when the chainsaw leaves the hand: no other weapon's input can stop it, and
    // the frame loop would go on drawing fuel at the new weapon's cost.
    if (!Spends(b, usage::Fuel)) b.Weapon.SetChainsawRunning(false);
    if (b.Hud.GetWeaponIcon()) b.Hud.GetWeaponIcon()->stopAtFrame(index);
    SetUsageBarType(b);
    SetUsageBar(b);
    EnableWeapon(b);
    RetellFirstBattleHint(b);
}

void EnableWeapon(BattleState& b) {
    if (b.Weapon.GetWeaponClass() == weaponclass::Melee) {
        b.rt.AddTouchListener(kMeleeListener, GuardedListener(b, OnMeleeTouch));
    } else {
        b.rt.AddTapListener(kRangedListener, GuardedListener(b, OnRangedTap));
    }
    b.Weapon.SetAttackInputLive(true);
    MotorSound(b);
}

void DisableWeapon(BattleState& b) {
    // Both names go: a weapon change may have switched the class since the handler was registered.
    b.rt.RemoveTouchListener(kMeleeListener);
    b.rt.RemoveTapListener(kRangedListener);
    b.Weapon.SetAttackInputLive(false);
    MotorSound(b);
}

bool OnMeleeTouch(BattleState& b, const TouchEvent& event) {
    // A stroke's trail is its own: a new touch never draws on from where an old one left off.
    if (event.phase == TouchPhase::Began) b.Weapon.ClearTrail();
    if (Spends(b, usage::Fuel)) {
        FuelUsage(b, event);
    } else {
        StaminaUsage(b, event);
    }
    // However the stroke ended (above the swipe area too), nothing of it is left behind.
    if (TouchOver(event.phase)) b.Weapon.ClearTrail();
    if (event.y < kSwipeTop) return true;
    if (Spends(b, usage::Stamina) && b.Vitals.GetWinded()) return true;
    if (Spends(b, usage::Fuel) && !b.Weapon.GetChainsawRunning()) return true;
    if (!EnemyLayerExists(b) || event.phase != TouchPhase::Moved) return true;
    SlashSearch(b, event.x, event.y);
    return true;
}

bool OnRangedTap(BattleState& b, const TapEvent& event) {
    if (event.y < kShotTop || b.Vitals.GetAmmo() <= 0 || !EnemyLayerExists(b)) return true;
    b.Vitals.SpendRound();
    SetUsageBar(b);
    b.game.audio.PlayEffect(InHand(b).sounds.shot);
    const double n = PelletFactor(b.Weapon.GetWeaponDamage(), b.Weapon.GetWeaponSplash());
    const int pellets = static_cast<int>(n);
    std::vector<TrailPoint>& points = b.PelletPoints;
    points.clear();
    for (int k = 0; k < pellets; ++k) {
        const int a = b.rt.Rng().Int(1, 360);
        const int c = b.rt.Rng().Int(1, 360);
        const float px = static_cast<float>(event.x + b.Weapon.GetWeaponSplash() * std::cos(a));
        const float py = static_cast<float>(event.y + b.Weapon.GetWeaponSplash() * std::sin(c));
        points.push_back({px, py});
        b.game.particles.CreateDecal(b.Layers.GetDecalLayer().get(), kGunShotMark,
                                     px - b.Camera.GetCameraOffset(), py);
    }
    for (const TrailPoint& p : points) {
        if (PelletSearch(b, p.x, p.y, n)) break;
    }
    return true;
}

void HitEnemyPart(BattleState& b, const std::string& partName, Enemy& enemy, EnemyPart& part) {
    part.Life -= 2 * b.Weapon.GetWeaponDamage();
    if (enemy.Life <= 0) return;
    const double damage = b.Weapon.GetWeaponDamage() * PartDamageFactor(partName);
    b.Events.hits.push_back({enemy.kind, part.id, damage, b.Weapon.GetWeaponClass() == weaponclass::Melee});
    enemy.DealDamage(damage, partName);
}

void playRandomSlashSound(BattleState& b) {
    if (!SoundOn(b)) return;
    if (const std::string_view stroke = InHand(b).sounds.stroke; !stroke.empty()) {
        b.game.audio.PlayEffect(stroke);
        return;
    }
    b.game.audio.PlayEffect(kSlashFiles[b.rt.Rng().Int(1, 3) - 1]);
}

int MostPellets(const BattleState& b) {
    int most = 0;
    for (int i = 1; i <= varibles::kWeaponCount; ++i) {
        if (!IsGun(i)) continue;
        const WeaponStats w = WeaponFor(i, b.game.profile.GetWeaponsLevelArray(i));
        most = std::max(most, static_cast<int>(PelletFactor(w.WeaponDamage, w.WeaponSplash.value_or(0))));
    }
    return most;
}

void PrepareSwipeTrail(BattleState& b) {
    // A line lasts the trail's time (about ten frames); a stroke draws two at each move.
    constexpr size_t kTrailLines = 48;
    b.TrailLines.reserve(2 * kTrailLines);
    while (b.TrailLines.size() < kTrailLines) b.TrailLines.push_back(std::make_shared<Line>());
    if (b.Layers.GetTrailLayer()) b.Layers.GetTrailLayer()->Reserve(2 * kTrailLines);
    b.PelletPoints.reserve(static_cast<size_t>(MostPellets(b)));
}

void PreloadWeaponSounds(BattleState& b) {
    MakeSlashSoundRearm(b);
    for (const char* sound : kSlashFiles) b.game.audio.PreloadEffect(sound);
    for (const ItemRow& item : kItems) {
        const WeaponSounds& s = item.weapon.sounds;
        for (std::string_view sound : {s.motor, s.stroke, s.empty})
            if (!sound.empty()) b.game.audio.PreloadEffect(sound);
    }
}

}  // namespace bm
