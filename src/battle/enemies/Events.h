#pragma once
// What happened in a tick of play, as plain lists: the blows that reached the player, the player's
// hits on zombie parts, the kills and the crowbars thrown. Plain data, no platform types.
//
// How to read them: the battle keeps one TickEvents (BattleState::Events). Each list holds, in the
// order they happened, the events since the last frame of play: first those of the input before it
// (hits and kills of a slash or a shot), then those of that frame's enemy loop (blows, throws, and
// the kills of disarmed zombies). Read them in GameAnimation after EnemyLoop, where the frame clears
// them; nothing else clears them, so a test that runs EnemyLoop itself reads them afterwards.
// The lists report: the rules' own effects (life, camera, counts, score) are applied where they
// happen, since a blow's camera move decides whether the next zombie in the same loop strikes.

#include <vector>

#include "battle/enemies/Kinds.h"
#include "battle/enemies/Parts.h"
#include "battle/enemies/StateWords.h"

namespace bm {

/// A blow that reached the player: a zombie's strike, or a thrown crowbar arriving
/// (`from` hitfrom::Thrown, `kind` the thrower's).
struct BlowEvent {
    KindId kind = KindId::Basic;
    int power = 0;  ///< the damage before armour
    HitDirectionWord from;
    AttackTypeWord attack;
};

/// The player's blow on a part of an active zombie.
struct HitEvent {
    KindId kind = KindId::Basic;
    PartId part = PartId::Body;
    double damage = 0;   ///< what the zombie lost (the part's factor applied)
    bool melee = false;  ///< a swipe; false for a pellet
};

/// A zombie died (once each).
struct KillEvent {
    KindId kind = KindId::Basic;
    bool headshot = false;
    int score = 0;
    float x = 0, y = 0;  ///< where it stood, in EnemyLayer
};

/// A crowbar left a thrower's hand.
struct ThrowEvent {
    KindId kind = KindId::Thrower;
    float x = 0, y = 0;  ///< where it starts, in EnemyLayer
};

struct TickEvents {
    std::vector<BlowEvent> blows;
    std::vector<HitEvent> hits;
    std::vector<KillEvent> kills;
    std::vector<ThrowEvent> throws;

    /// Room for a crowded frame, so a steady frame allocates nothing.
    TickEvents() {
        blows.reserve(32);
        hits.reserve(32);
        kills.reserve(32);
        throws.reserve(32);
    }
    void Clear() {
        blows.clear();
        hits.clear();
        kills.clear();
        throws.clear();
    }
    bool Empty() const { return blows.empty() && hits.empty() && kills.empty() && throws.empty(); }
};

}  // namespace bm
