#pragma once
// What a player sees when a blow lands: the struck part flashes, a few drops of blood fly from the
// point (when blood is on), and a stunned zombie shows stars over its head while the stun lasts.
// All of it is looks only: it draws no random numbers, puts nothing into EnemyLayer and listens to
// no touch, so the rules and their order never see it.

namespace bm {

struct BattleState;
class Enemy;
struct EnemyPart;

/// A blow that landed on part of enemy at screen point (x, y); melee says whether it was a slash.
void ShowHit(BattleState& b, Enemy& enemy, EnemyPart& part, float x, float y, bool melee);
/// At the battle's build: the stars' layer, and the drops and shot marks made ahead, so a blow
/// makes nothing.
void PrepareHitFeedback(BattleState& b);
/// With the first frame of play: the flashes and stars follow every frame from now on.
void StartHitFeedback(BattleState& b);

/// Name of the group in WorldGroup that holds the stars; made when the battle is built.
inline constexpr const char* kHitFeedbackLayer = "HitFeedback";
/// How long a struck part stays lit.
inline constexpr int kHitFlashMs = 80;

}  // namespace bm
