/*
 * Turns the state of a running battle into one JSON object. DumpBattle checks that the scene is
 * the battle, takes its BattleState and reads the parts of it through their getters and fields;
 * the small helpers convert what JSON cannot take directly, such as groups, trails, kinds and
 * cycles. Values that may be absent become null, while empty lists stay empty arrays, so a reader
 * can tell the two apart. The state is reached through a const pointer and is only read.
 */
#include "sim/BattleDump.h"

#include "battle/enemies/Kinds.h"
#include "battle/gameplay.h"

namespace bm {
namespace {

// A missing group gives JSON null instead of an object with made-up zeros.
nlohmann::json Transform(const Group* group) {
    if (!group) return nullptr;
    return {{"x", group->x},
            {"y", group->y},
            {"rotation", group->rotation},
            {"xScale", group->xScale},
            {"yScale", group->yScale}};
}

// Points keep the order of the trail. Starting from an explicit array makes an empty trail come
// out as [] and not as null.
nlohmann::json Trail(const std::vector<TrailPoint>& trail) {
    nlohmann::json points = nlohmann::json::array();
    for (const TrailPoint& p : trail) points.push_back({{"x", p.x}, {"y", p.y}});
    return points;
}

// Lists the whole table in its own order, whichever kinds the battle uses.
nlohmann::json KindNames() {
    nlohmann::json names = nlohmann::json::array();
    for (const KindRow& kind : kKinds) names.push_back(kind.name);
    return names;
}

// Keeps the order and any repeats of the pool, so a kind that is in it twice is listed twice.
nlohmann::json PoolNames(const std::vector<KindId>& pool) {
    nlohmann::json names = nlohmann::json::array();
    for (KindId kind : pool) names.push_back(RowOf(kind).name);
    return names;
}

// The position is shown counting from 1: a stored 0 comes out as 1, and only the dump is shifted.
nlohmann::json Cycle(const RandomCycle& cycle) {
    return {{"values", cycle.values}, {"position", cycle.position + 1}};
}

}  // namespace

// The cast also gives null for a null scene, so that case needs no test of its own.
nlohmann::json DumpBattle(const Scene* scene) {
    const auto* battle = dynamic_cast<const gameplay*>(scene);
    if (!battle) return nullptr;
    const BattleState& b = battle->State();
    nlohmann::json lanes = nlohmann::json::array();
    for (bool free : b.Stage.LaneFree) lanes.push_back(free);
    // The library reads this list as an object only because every entry is a pair that starts with
    // a string; one entry of another shape would turn the whole into an array. The default json
    // type sorts its keys, so the order here does not affect the output. Where a value may be
    // absent, both branches of the choice are wrapped as json, since they need a common type.
    nlohmann::json j = {
        {"StartingWeapon", b.Weapon.GetStartingWeapon()},
        {"BattleScore", b.End.GetBattleScore()},
        {"ScoreMultiplier", b.End.GetScoreMultiplier()},
        {"DailyScoreMax", b.End.GetDailyScoreMax()},
        {"Difficulty", b.Stage.Difficulty},
        {"CameraOffset", b.Camera.GetCameraOffset()},
        {"CameraSpeed", b.Camera.GetCameraSpeed()},
        {"CameraMode", b.Camera.GetCameraMode().Text()},
        {"WavePhase", b.Stage.WavePhase},
        {"SpawnTimer", b.Stage.SpawnTimer},
        {"SpawnInterval", b.Stage.SpawnInterval},
        {"EnemiesSpawned", b.Stage.EnemiesSpawned},
        {"EnemiesKilled", b.Stage.EnemiesKilled},
        {"GameState", b.Stage.GameState.Text()},
        {"SpawnPointIndex", b.Stage.SpawnPointIndex},
        {"GroundY", b.Stage.GroundY},
        {"HorizonY", b.Stage.HorizonY},
        {"SpawnQuota", b.Stage.SpawnQuota},
        {"LaneX", b.Stage.LaneX},
        {"LaneFree", lanes},
        {"FreeLanes", b.Stage.FreeLanes},
        {"KindWeights", b.Stage.KindWeights},
        {"EnemyKinds", KindNames()},
        {"KindPool", PoolNames(b.Stage.KindPool)},
        {"PlayerLife", b.Vitals.GetPlayerLife()},
        {"StaminaExhausted", b.Vitals.GetStaminaExhausted()},
        {"ChainsawRunning", b.Weapon.GetChainsawRunning()},
        {"ExhaustTimer", b.Vitals.GetExhaustTimer()},
        {"StaminaRegen", b.Vitals.GetStaminaRegen()},
        {"Stamina", b.Vitals.GetStamina()},
        {"Armor", b.Vitals.GetArmor()},
        {"Ammo", b.Vitals.GetAmmo()},
        {"Fuel", b.Vitals.GetFuel()},
        {"EquippedWeapon", b.Weapon.GetEquippedWeapon()},
        {"WeaponClass", b.Weapon.GetWeaponClass().Text()},
        {"WeaponUsageType", b.Weapon.GetWeaponUsageType()
                                ? nlohmann::json(b.Weapon.GetWeaponUsageType()->Text())
                                : nlohmann::json(nullptr)},
        {"WeaponDamage", b.Weapon.GetWeaponDamage()},
        {"WeaponCost", b.Weapon.GetWeaponCost()},
        {"WeaponSplash", b.Weapon.GetWeaponSplash()},
        {"HeadshotKills", b.Stage.HeadshotKills},
        {"Untouched", b.Vitals.GetUntouched()},
        {"BattleStartTime", b.End.GetBattleStartTime()},
        {"PauseStartTime", b.Pause.GetPauseStartTime()},
        {"PausedTime", b.Pause.GetPausedTime()},
        {"BattleTime", b.End.GetBattleTime()},
        {"SlashSoundReady", b.Weapon.GetSlashSoundReady()},
        {"TrailWidth", b.Weapon.GetTrailWidth()},
        {"TrailTime", b.Weapon.GetTrailTime()},
        {"SwipeTrail", Trail(b.Weapon.GetSwipeTrail())},
        {"Winded", b.Vitals.GetWinded()},
        {"CamSpawnPoints", b.Stage.CamSpawnPoints},
        {"CameraPresets", b.Stage.CameraPresets},
        {"SpawnXpoint", b.Stage.SpawnXpoint},
        {"SpawnYpoint", b.Stage.SpawnYpoint},
        {"SpawnPatternCycle", Cycle(b.Stage.SpawnPatternCycle)},
        {"SideCycle", Cycle(b.Stage.SideCycle)},
        {"CamPopsCycle", Cycle(b.Stage.CamPopsCycle)},
        {"GoreOverlay", b.Layers.GetGoreOverlay()
                            ? nlohmann::json{{"Amount", b.Layers.GetGoreOverlay()->Amount},
                                             {"alpha", b.Layers.GetGoreOverlay()->alpha},
                                             {"xScale", b.Layers.GetGoreOverlay()->xScale}}
                            : nlohmann::json(nullptr)},
        {"MeritTime", b.End.GetMeritTime()},
        {"MeritHeadshots", b.End.GetMeritHeadshots()},
        {"MeritNoHealing", b.End.GetMeritNoHealing()},
        {"ResultScore", b.End.GetResultScore()},
        {"BattleOver", b.End.GetBattleOver()},
        {"Paused", b.Pause.GetPaused()},
        {"WorldGroup", Transform(b.Layers.GetWorldGroup().get())},
    };
    return j;
}

}  // namespace bm
