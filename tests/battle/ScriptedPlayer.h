#pragma once
// A small scripted player for whole battles: every few frames it swipes across the head of the
// front-most zombie it can reach, and it cuts crowbars out of the air. No test framework here, so
// the benchmark can play with it too.

#include <cstdint>
#include <string>

#include "battle/BattleDump.h"
#include "battle/BattleState.h"
#include "battle/enemies/Enemy.h"
#include "platform/Runtime.h"
#include "widgets/movieclip.h"

namespace bm::battletest {

class ScriptedPlayer {
public:
    explicit ScriptedPlayer(Runtime& rt, int period = 3) : rt_(rt), period_(period) {}

    /// Call once a frame, before the tick.
    void Act(BattleState& b) {
        if (++frame_ % period_ != 0 || !b.EnemyLayer) return;
        Group& layer = *b.EnemyLayer;
        for (size_t i = layer.NumChildren(); i-- > 0;) {
            auto* object = dynamic_cast<LayerObject*>(layer.ChildAt(i));
            if (!object) continue;
            if (object->Type == "Body") return;  // remains shield what lies below; wait for them
            Rect target;
            if (auto* e = dynamic_cast<Enemy*>(object)) {
                if (!e->IsActive() || e->StunSlash) {
                    if (e->StunSlash) return;
                    continue;
                }
                target = PartBox(*e);
            } else if (object->Type == "Mover") {
                target = object->ScreenBounds();
            }
            if (target.empty) continue;
            const float x = (target.x1 + target.x2) / 2;
            const float y = (target.y1 + target.y2) / 2;
            if (x < 5 || x > 475 || y < 52 || y > 318) continue;
            rt_.HandleTouch(TouchPhase::Began, x - 12, y);
            rt_.HandleTouch(TouchPhase::Moved, x, y);
            rt_.HandleTouch(TouchPhase::Ended, x, y);
            ++swipes_;
            return;
        }
    }

    int Swipes() const { return swipes_; }

private:
    static Rect PartBox(Enemy& e) {
        for (PartId id : {PartId::Head, PartId::Body}) {
            EnemyPart& part = e.Part(id);
            if (part.Life > 0 && part.sprite && part.sprite->visible) {
                Rect r = part.sprite->ScreenBounds();
                if (!r.empty && (r.y1 + r.y2) / 2 >= 52) return r;
            }
        }
        return {};
    }

    Runtime& rt_;
    int period_;
    int frame_ = 0;
    int swipes_ = 0;
};

/// FNV-1a over a text.
inline uint64_t Fnv1a(const std::string& text, uint64_t hash = 1469598103934665603ull) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

/// How a scripted battle went.
struct BattleRun {
    int frames = 0;
    bool won = false;
    bool lost = false;
    uint64_t hash = 0;
};

/// Plays the battle now on screen until it is won, lost, or maxFrames have run; hashes the battle
/// and enemy dumps every 30 frames and at the end.
inline BattleRun PlayBattle(Runtime& rt, BattleState& b, int maxFrames, bool hash = true) {
    ScriptedPlayer player(rt);
    BattleRun run;
    run.hash = 1469598103934665603ull;
    for (; run.frames < maxFrames; ++run.frames) {
        if (b.GameState == "Gameplay" && !rt.HasFrameHandler("GameAnimation")) break;
        player.Act(b);
        rt.Tick();
        if (hash && run.frames % 30 == 0) {
            run.hash = Fnv1a(DumpBattle(rt.CurrentScene()).dump(), run.hash);
            run.hash = Fnv1a(DumpEnemies(rt.CurrentScene()).dump(), run.hash);
        }
    }
    run.won = b.PlayerLife > 0 && b.CameraPresets.empty() && b.WavePhase == 2;
    run.lost = b.PlayerLife <= 0;
    if (hash) {
        run.hash = Fnv1a(DumpBattle(rt.CurrentScene()).dump(), run.hash);
        run.hash = Fnv1a(DumpEnemies(rt.CurrentScene()).dump(), run.hash);
    }
    return run;
}

}  // namespace bm::battletest
