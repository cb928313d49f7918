#include "sim/BattleDump.h"

#include "battle/enemies/Kinds.h"
#include "battle/gameplay.h"

namespace bm {
namespace {

nlohmann::json Transform(const Group* group) {
    if (!group) return nullptr;
    return {{"x", group->x},
            {"y", group->y},
            {"rotation", group->rotation},
            {"xScale", group->xScale},
            {"yScale", group->yScale}};
}

nlohmann::json Trail(const std::vector<TrailPoint>& trail) {
    nlohmann::json points = nlohmann::json::array();
    for (const TrailPoint& p : trail) points.push_back({{"x", p.x}, {"y", p.y}});
    return points;
}

nlohmann::json KindNames() {
    nlohmann::json names = nlohmann::json::array();
    for (const KindRow& kind : kKinds) names.push_back(kind.name);
    return names;
}

nlohmann::json PoolNames(const std::vector<KindId>& pool) {
    nlohmann::json names = nlohmann::json::array();
    for (KindId kind : pool) names.push_back(RowOf(kind).name);
    return names;
}

nlohmann::json Cycle(const RandomCycle& cycle) {
    return {{"values", cycle.values}, {"position", cycle.position + 1}};
}

}  // namespace

nlohmann::json DumpBattle(const Scene* scene) {
    const auto* battle = dynamic_cast<const gameplay*>(scene);
    if (!battle) return nullptr;
    const BattleState& b = battle->State();
    nlohmann::json lanes = nlohmann::json::array();
    for (bool free : b.LaneFree) lanes.push_back(free);
    nlohmann::json j = {
        {"StartingWeapon", b.StartingWeapon},
        {"BattleScore", b.BattleScore},
        {"ScoreMultiplier", b.ScoreMultiplier},
        {"DailyScoreMax", b.DailyScoreMax},
        {"Difficulty", b.Difficulty},
        {"CameraOffset", b.CameraOffset},
        {"CameraSpeed", b.CameraSpeed},
        {"CameraMode", b.CameraMode.Text()},
        {"WavePhase", b.WavePhase},
        {"SpawnTimer", b.SpawnTimer},
        {"SpawnInterval", b.SpawnInterval},
        {"EnemiesSpawned", b.EnemiesSpawned},
        {"EnemiesKilled", b.EnemiesKilled},
        {"GameState", b.GameState.Text()},
        {"SpawnPointIndex", b.SpawnPointIndex},
        {"GroundY", b.GroundY},
        {"HorizonY", b.HorizonY},
        {"SpawnQuota", b.SpawnQuota},
        {"LaneX", b.LaneX},
        {"LaneFree", lanes},
        {"FreeLanes", b.FreeLanes},
        {"KindWeights", b.KindWeights},
        {"EnemyKinds", KindNames()},
        {"KindPool", PoolNames(b.KindPool)},
        {"PlayerLife", b.PlayerLife},
        {"StaminaExhausted", b.StaminaExhausted},
        {"ChainsawRunning", b.ChainsawRunning},
        {"ExhaustTimer", b.ExhaustTimer},
        {"StaminaRegen", b.StaminaRegen},
        {"Stamina", b.Stamina},
        {"Armor", b.Armor},
        {"Ammo", b.Ammo},
        {"Fuel", b.Fuel},
        {"EquippedWeapon", b.EquippedWeapon},
        {"WeaponClass", b.WeaponClass.Text()},
        {"WeaponUsageType",
         b.WeaponUsageType ? nlohmann::json(b.WeaponUsageType->Text()) : nlohmann::json(nullptr)},
        {"WeaponDamage", b.WeaponDamage},
        {"WeaponCost", b.WeaponCost},
        {"WeaponSplash", b.WeaponSplash},
        {"HeadshotKills", b.HeadshotKills},
        {"Untouched", b.Untouched},
        {"BattleStartTime", b.BattleStartTime},
        {"PauseStartTime", b.PauseStartTime},
        {"PausedTime", b.PausedTime},
        {"BattleTime", b.BattleTime},
        {"SlashSoundReady", b.SlashSoundReady},
        {"TrailWidth", b.TrailWidth},
        {"TrailTime", b.TrailTime},
        {"SwipeTrail", Trail(b.SwipeTrail)},
        {"Winded", b.Winded},
        {"CamSpawnPoints", b.CamSpawnPoints},
        {"CameraPresets", b.CameraPresets},
        {"SpawnXpoint", b.SpawnXpoint},
        {"SpawnYpoint", b.SpawnYpoint},
        {"SpawnPatternCycle", Cycle(b.SpawnPatternCycle)},
        {"SideCycle", Cycle(b.SideCycle)},
        {"CamPopsCycle", Cycle(b.CamPopsCycle)},
        {"GoreOverlay", b.GoreOverlay ? nlohmann::json{{"Amount", b.GoreOverlay->Amount},
                                                       {"alpha", b.GoreOverlay->alpha},
                                                       {"xScale", b.GoreOverlay->xScale}}
                                      : nlohmann::json(nullptr)},
        {"MeritTime", b.MeritTime},
        {"MeritHeadshots", b.MeritHeadshots},
        {"MeritNoHealing", b.MeritNoHealing},
        {"ResultScore", b.ResultScore},
        {"BattleOver", b.BattleOver},
        {"Paused", b.Paused},
        {"WorldGroup", Transform(b.WorldGroup.get())},
    };
    return j;
}

}  // namespace bm
