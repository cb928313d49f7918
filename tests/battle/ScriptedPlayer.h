#pragma once
// A small scripted player for whole battles: every few frames it swipes across the head of the
// front-most zombie it can reach, and it cuts crowbars out of the air. No test framework here, so
// the benchmark can play with it too.

#include <cstdint>
#include <cstdio>
#include <string>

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
        if (++frame_ % period_ != 0 || !b.Layers.GetEnemyLayer()) return;
        Group& layer = *b.Layers.GetEnemyLayer();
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

/// The rule-bearing state of a battle as text: the shared counters, the camera, and every object
/// of EnemyLayer with its record. Independent of what the harness dump happens to show.
inline std::string BattleFingerprint(const BattleState& b) {
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %.9g %d %.9g %.9g %d %d %d %s %.6f %.6f %.6f|",
                  b.End.GetBattleScore(), b.Stage.EnemiesSpawned, b.Stage.EnemiesKilled, b.Stage.WavePhase,
                  b.Stage.SpawnTimer, b.Stage.SpawnQuota, b.Camera.GetCameraOffset(), b.Stage.SpawnPointIndex,
                  b.Vitals.GetPlayerLife(), b.Vitals.GetArmor(), b.Vitals.GetStamina(), b.Vitals.GetFuel(),
                  b.Vitals.GetAmmo(), b.Stage.HeadshotKills, static_cast<int>(b.Stage.CameraPresets.size()),
                  b.Camera.GetCameraMode().c_str(), b.Layers.GetWorldGroup()->x, b.Layers.GetWorldGroup()->y,
                  b.Layers.GetWorldGroup()->rotation);
    out += line;
    for (int lane : b.Stage.FreeLanes) out += std::to_string(lane) + ",";
    for (const auto& child : b.Layers.GetEnemyLayer()->Children()) {
        const auto* object = dynamic_cast<const LayerObject*>(child.get());
        if (!object) continue;
        std::snprintf(line, sizeof line, "|%s %.4f %.4f", object->Type.c_str(), child->x, child->y);
        out += line;
        if (const auto* e = dynamic_cast<const Enemy*>(object)) {
            std::snprintf(line, sizeof line, " %s %s %.6g %d %d %d %d %.6f %d%d%d%d", e->Name.c_str(),
                          e->Action.c_str(), e->Life, e->Position, e->NextPosition, e->PosTimer,
                          e->AttackTimer, e->SetScale, e->LeftUpperArmAttached, e->RightUpperArmAttached,
                          e->LeftLowerArmAttached, e->RightLowerArmAttached);
            out += line;
        }
    }
    return out;
}

/// How a scripted battle went.
struct BattleRun {
    int frames = 0;
    bool won = false;
    bool lost = false;
    uint64_t hash = 0;
};

/// Plays the battle now on screen until it is won, lost, or maxFrames have run; hashes the
/// battle's fingerprint every 30 frames and at the end.
inline BattleRun PlayBattle(Runtime& rt, BattleState& b, int maxFrames, bool hash = true) {
    ScriptedPlayer player(rt);
    BattleRun run;
    run.hash = 1469598103934665603ull;
    for (; run.frames < maxFrames; ++run.frames) {
        if (b.Stage.GameState == "Gameplay" && !rt.HasFrameHandler("GameAnimation")) break;
        player.Act(b);
        rt.Tick();
        if (hash && run.frames % 30 == 0) run.hash = Fnv1a(BattleFingerprint(b), run.hash);
    }
    run.won = b.Vitals.GetPlayerLife() > 0 && b.Stage.CameraPresets.empty() && b.Stage.WavePhase == 2;
    run.lost = b.Vitals.GetPlayerLife() <= 0;
    if (hash) run.hash = Fnv1a(BattleFingerprint(b), run.hash);
    return run;
}

}  // namespace bm::battletest
