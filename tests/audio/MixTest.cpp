// The whole mix as a player hears it: the game plays scripted busy battles with each weapon through
// the real mixer, recorded by SDL's disk driver, and the recording is measured with the project's
// BS.1770 meter. Nothing may reach full scale, the true peak stays at or under -1 dBTP in every
// second, a battle sits at -16 +/- 2 LUFS and no 3 s stretch passes -10 LUFS.
//
// The game's ticks run on the audio thread, from the mixer's own output: after each buffer the
// ticks up to its end are played, so the battle and the recording keep step exactly, up to four
// or five times as fast as real time.

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../../tools/soundgen/Loudness.h"
#include "app/SceneRegistry.h"
#include "audio/AudioSystem.h"
#include "battle/BattleState.h"
#include "battle/Scenes.h"
#include "battle/enemies/Enemy.h"
#include "battle/gameplay.h"
#include "effects/Partical.h"
#include "menus/Scenes.h"
#include "platform/AudioRelay.h"
#include "platform/Runtime.h"
#include "platform/headless/Headless.h"
#include "platform/sdl/SdlAudio.h"
#include "profile/varibles.h"
#include "services/GameService.h"
#include "widgets/movieclip.h"
#include "world/Game.h"
#include "world/preloader.h"

namespace bm {
namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;
constexpr int kFramesPerTick = kRate / kTicksPerSecond;

// What the player does each tick; returns false once the scene is over.
using Script = std::function<bool(Runtime&, int tick)>;

// Counts the files the game starts.
class PlayLog : public AudioRelay {
  public:
    using AudioRelay::AudioRelay;
    int Play(Handle handle, int channel, int loops) override {
        const int got = AudioRelay::Play(handle, channel, loops);
        if (got > 0) ++counts[inner_.FileOn(got)];
        return got;
    }
    std::map<std::string, int> counts;
};

// The game on the headless backend, its audio on SDL_mixer with the disk driver.
class MixWorld {
  public:
    explicit MixWorld(const std::string& rawFile)
        : docs_(fs::temp_directory_path() / ("bm-mix-docs-" + std::to_string(::getpid()))),
          backend_(Prepared(docs_, rawFile), BM_ASSETS_DIR),
          sdl_(BM_ASSETS_DIR, &backend_.console),
          log_(sdl_),
          rt_(WithSdlAudio()),
          service_(rt_),
          profile_(rt_, service_),
          audio_(rt_, profile_),
          particles_(rt_),
          loader_(rt_),
          game_{rt_, profile_, audio_, particles_, service_, loader_} {
        rt_.RegisterScene("gameplay", [this] { return MakeGameplay(game_); });
        rt_.RegisterScene("mainmenu", [this] { return MakeMainMenu(game_); });
        rt_.RegisterScene("LevelSelection", [this] { return MakeLevelSelection(game_); });
        rt_.RegisterScene("BattleSetup", [this] { return MakeBattleSetup(game_); });
        rt_.RegisterScene("Shop", [this] { return MakeShop(game_); });
        rt_.RegisterScene("OptionsMenu", [this] { return MakeOptionsMenu(game_); });
        rt_.RegisterScene("CreditsMenu", [this] { return MakeCreditsMenu(game_); });
        backend_.device.SetToday({2026, 12, 23});
        backend_.device.SetWallSeconds(1798016400);  // 2026-12-23 09:00 UTC: the same battle every run
    }
    ~MixWorld() {
        std::error_code ec;
        fs::remove_all(docs_, ec);
    }

    bool Recording() const { return sdl_.Open() && !sdl_.Silent(); }
    Runtime& Rt() { return rt_; }
    varibles& Profile() { return profile_; }
    const std::map<std::string, int>& Played() const { return log_.counts; }

    /// Plays `script` from the mixer's clock for at most `seconds`; returns the frames of the disk
    /// file that the play covers [first, last).
    std::pair<size_t, size_t> Play(const std::function<void()>& start, const Script& script, double seconds,
                                   double tail) {
        std::mutex lock;
        std::condition_variable changed;
        bool go = false, done = false;
        size_t frames = 0, first = 0, last = 0;
        int tick = 0;
        const int ticks = static_cast<int>(seconds * kTicksPerSecond);
        const int tailTicks = static_cast<int>(tail * kTicksPerSecond);
        int over = -1;
        sdl_.SetMixTap([&](const float*, size_t n, uint64_t position) {
            bool idle;
            {
                std::lock_guard<std::mutex> hold(lock);
                idle = !go || done;
            }
            frames = static_cast<size_t>(position + n);
            if (idle) return;
            if (tick == 0) {
                first = static_cast<size_t>(position);
                start();
            }
            // Every tick whose time has come by the end of this buffer.
            while (static_cast<size_t>(tick) * kFramesPerTick < frames - first) {
                const bool playing = over < 0 && script(rt_, tick);
                if (!playing && over < 0) over = tick;
                rt_.Tick();
                ++tick;
                if (tick >= ticks || (over >= 0 && tick >= over + tailTicks)) {
                    std::lock_guard<std::mutex> hold(lock);
                    done = true;
                    last = frames;
                    changed.notify_all();
                    break;
                }
            }
        });
        {
            std::unique_lock<std::mutex> hold(lock);
            go = true;
            changed.wait_for(hold, std::chrono::seconds(120), [&] { return done; });
        }
        sdl_.SetMixTap({});
        return {first, last};
    }

  private:
    // The documents folder, made; the disk driver chosen before the mixer opens.
    static std::string Prepared(const fs::path& docs, const std::string& rawFile) {
        fs::create_directories(docs);
        SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
        SDL_setenv("SDL_DISKAUDIOFILE", rawFile.c_str(), 1);
        // 5 ms a buffer of 23: the recording runs up to four or five times as fast as real time,
        // light enough beside the other tests, and the file stays small while the game is built.
        SDL_setenv("SDL_DISKAUDIODELAY", "5", 1);
        return docs.string();
    }
    Backend WithSdlAudio() {
        Backend b = backend_.Get();
        b.audio = &log_;
        return b;
    }

    fs::path docs_;
    HeadlessBackend backend_;
    SdlAudio sdl_;
    PlayLog log_;
    Runtime rt_;
    GameService service_;
    varibles profile_;
    AudioSystem audio_;
    Partical particles_;
    preloader loader_;
    Game game_;
};

// Where a recording goes: a temporary file, or with BM_MIX_KEEP set a file in that folder, kept
// to be listened to.
std::string RawFile(const std::string& name) {
    const char* keep = std::getenv("BM_MIX_KEEP");
    if (keep && *keep) return (fs::path(keep) / (name + ".f32")).string();
    return (fs::temp_directory_path() / ("bm-mix-" + name + "-" + std::to_string(::getpid()) + ".f32"))
        .string();
}

void Done(const std::string& raw) {
    const char* keep = std::getenv("BM_MIX_KEEP");
    if (keep && *keep) return;
    std::error_code ec;
    fs::remove(raw, ec);
}

// ---- the measures

struct Measures {
    double seconds = 0;
    double integrated = -70;
    double truePeak = -100;     // dBTP, the whole recording
    double worstSecond = -100;  // the highest true peak of any one second
    int secondsOver = 0;        // seconds whose true peak passes -1 dBTP
    size_t fullScale = 0;       // samples that reach full scale as 16-bit
    double shortTermMax = -70;  // LUFS, the loudest 3 s
};

Measures Measure(const std::vector<float>& pcm) {
    Measures m;
    const size_t frames = pcm.size() / 2;
    m.seconds = static_cast<double>(frames) / kRate;
    m.integrated = loudness::Integrated(pcm.data(), frames, 2, kRate);
    m.truePeak = loudness::Db(loudness::TruePeak(pcm.data(), frames, 2));
    for (float v : pcm)
        if (std::abs(std::lround(static_cast<double>(v) * 32768.0)) >= 32767) ++m.fullScale;
    for (size_t s = 0; s < frames; s += kRate) {
        const size_t n = std::min<size_t>(kRate, frames - s);
        const double peak = loudness::Db(loudness::TruePeak(pcm.data() + 2 * s, n, 2));
        m.worstSecond = std::max(m.worstSecond, peak);
        if (peak > -1.0) ++m.secondsOver;
    }
    // Short-term loudness: K-weighted mean square over 3 s, every 100 ms, ungated.
    const size_t step = kRate / 10;
    std::vector<double> energy(frames / step + 1, 0.0);
    for (int c = 0; c < 2; ++c) {
        auto k = loudness::KWeighting(kRate);
        for (size_t i = 0; i < frames; ++i) {
            const double y = k[1].Process(k[0].Process(pcm[2 * i + static_cast<size_t>(c)]));
            energy[i / step] += y * y;
        }
    }
    for (size_t b = 0; b + 30 <= frames / step; ++b) {
        double sum = 0;
        for (size_t j = 0; j < 30; ++j) sum += energy[b + j];
        m.shortTermMax =
            std::max(m.shortTermMax, -0.691 + 10 * std::log10(std::max(sum / (30.0 * step), 1e-20)));
    }
    return m;
}

// The disk driver writes the mixer's output format: stereo floats, or 16-bit where a mixer opens so.
std::vector<float> ReadRaw(const std::string& file, size_t first, size_t last, bool floats) {
    std::ifstream in(file, std::ios::binary);
    const size_t bytes = floats ? sizeof(float) : sizeof(int16_t);
    std::vector<char> raw((last - first) * 2 * bytes);
    in.seekg(static_cast<std::streamoff>(first * 2 * bytes));
    in.read(raw.data(), static_cast<std::streamsize>(raw.size()));
    raw.resize(static_cast<size_t>(in.gcount()));
    std::vector<float> pcm(raw.size() / bytes);
    for (size_t i = 0; i < pcm.size(); ++i) {
        if (floats) {
            std::memcpy(&pcm[i], raw.data() + i * bytes, bytes);
        } else {
            int16_t v;
            std::memcpy(&v, raw.data() + i * bytes, bytes);
            pcm[i] = static_cast<float>(v / 32768.0);
        }
    }
    return pcm;
}

// ---- the players

// The front-most zombie (or thrown crowbar) in reach, and the point to strike: the middle of its
// head or body.
bool Target(BattleState& b, float& x, float& y) {
    if (!b.Layers.GetEnemyLayer()) return false;
    Group& layer = *b.Layers.GetEnemyLayer();
    for (size_t i = layer.NumChildren(); i-- > 0;) {
        auto* object = dynamic_cast<LayerObject*>(layer.ChildAt(i));
        if (!object) continue;
        Rect r;
        if (auto* e = dynamic_cast<Enemy*>(object)) {
            if (!e->IsActive()) continue;
            for (PartId id : {PartId::Head, PartId::Body}) {
                EnemyPart& part = e->Part(id);
                if (part.Life > 0 && part.sprite && part.sprite->visible) {
                    r = part.sprite->ScreenBounds();
                    if (!r.empty) break;
                }
            }
        } else if (object->Type == "Mover") {
            r = object->ScreenBounds();
        }
        if (r.empty) continue;
        x = (r.x1 + r.x2) / 2;
        y = (r.y1 + r.y2) / 2;
        if (x < 5 || x > 475 || y < 60 || y > 318) continue;
        return true;
    }
    return false;
}

BattleState* Battle(Runtime& rt) { return BattleOf(rt.CurrentScene()); }

// Over once the battle has ended (won or lost) and its end screen is up.
bool Playing(Runtime& rt) {
    BattleState* b = Battle(rt);
    return b && !(b->Stage.GameState == "Gameplay" && !rt.HasFrameHandler("GameAnimation"));
}

// A blade: a short stroke across the nearest zombie every `period` ticks.
Script Blade(int period) {
    return [period](Runtime& rt, int tick) {
        if (!Playing(rt)) return false;
        float x, y;
        if (tick % period == 0 && Target(*Battle(rt), x, y)) {
            rt.HandleTouch(TouchPhase::Began, x - 40, y - 8);
            rt.HandleTouch(TouchPhase::Moved, x - 12, y - 2);
            rt.HandleTouch(TouchPhase::Moved, x + 16, y + 4);
            rt.HandleTouch(TouchPhase::Ended, x + 40, y + 8);
        }
        return true;
    };
}

// The chainsaw: the finger stays down and saws back and forth through the nearest zombie.
Script Saw() {
    return [](Runtime& rt, int tick) {
        if (!Playing(rt)) return false;
        float x, y;
        if (tick == 0) rt.HandleTouch(TouchPhase::Began, 240, 200);
        if (Target(*Battle(rt), x, y)) {
            rt.HandleTouch(TouchPhase::Moved, x + ((tick % 4) < 2 ? -18.0f : 18.0f), y + (tick % 3) * 4.0f);
        } else {
            rt.HandleTouch(TouchPhase::Moved, 200 + (tick % 8) * 10.0f, 200);
        }
        return true;
    };
}

// A gun: a tap on the nearest zombie every `period` ticks.
Script Gun(int period) {
    return [period](Runtime& rt, int tick) {
        if (!Playing(rt)) return false;
        float x, y;
        if (tick % period == 0 && Target(*Battle(rt), x, y)) {
            rt.HandleTouch(TouchPhase::Began, x, y);
            rt.HandleTouch(TouchPhase::Ended, x, y);
        }
        return true;
    };
}

struct BattleCase {
    const char* name;
    int weapon;
    int area;
    double seconds;
    Script script;
    std::vector<std::string> heard;  // files (by their start) each heard in the battle
};

class Mix : public ::testing::TestWithParam<int> {};

Measures Record(const BattleCase& c, const std::string& raw, std::map<std::string, int>& played) {
    MixWorld world(raw);
    EXPECT_TRUE(world.Recording()) << "no disk driver";
    varibles& p = world.Profile();
    p.SetSelectedLevel(c.area);
    p.SetDifficulty(1);
    p.SetSelectedWeapon(c.weapon);
    p.SetWeaponsLevelArray(c.weapon, 10);
    p.SetPlayerArmor(1000);
    p.SetRemainingPlayerAmmo(400);
    p.SetRemainingPlayerFuel(100);
    Runtime& rt = world.Rt();
    const auto [first, last] =
        world.Play([&] { rt.GotoScene("gameplay", Transition::None); }, c.script, c.seconds, 2.0);
    EXPECT_GT(last, first);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    EXPECT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    EXPECT_EQ(rate, kRate);
    EXPECT_EQ(channels, 2);
    const bool floats = format == AUDIO_F32SYS;
    played = world.Played();
    for (const auto& [file, n] : played) std::printf("  %-32s %d\n", file.c_str(), n);
    // Where the battle lies in the recording, for listening to it.
    std::printf("  recorded frames %zu to %zu of %s\n", first, last, raw.c_str());
    return Measure(ReadRaw(raw, first, last, floats));
}

std::string WeaponName(int i) {
    static const char* const kNames[] = {"Knife", "Chainsaw", "Shotgun", "Rifle"};
    return kNames[i];
}

const BattleCase& CaseAt(int i) {
    static const std::vector<BattleCase> kCases = {
        {"knife, area 1", 1, 1, 45, Blade(4), {"Sound/slash", "Sound/HitBlade", "Sound/ZombieDeath"}},
        {"chainsaw, area 4",
         5,
         4,
         30,
         Saw(),
         {"Sound/Chainsaw.mp3", "Sound/ChainsawCut", "Sound/HitSaw", "Sound/ZombieDeath"}},
        {"shotgun, area 5, a shot every 0.6 s",
         6,
         5,
         30,
         Gun(18),
         {"Sound/ShotgunShot", "Sound/HitGun", "Sound/ZombieDeath"}},
        {"rifle, area 3, a shot every 0.5 s",
         7,
         3,
         30,
         Gun(15),
         {"Sound/RifleShot", "Sound/HitGun", "Sound/ZombieDeath"}},
    };
    return kCases[static_cast<size_t>(i)];
}

TEST_P(Mix, ABusyBattleNeverClipsAndSitsAtItsLoudness) {
    const BattleCase& c = CaseAt(GetParam());
    SCOPED_TRACE(c.name);
    const std::string raw = RawFile(std::string("battle-") + WeaponName(GetParam()));
    std::map<std::string, int> played;
    const Measures m = Record(c, raw, played);
    Done(raw);
    std::printf(
        "%-40s %6.1f s  integrated %6.2f LUFS  true peak %6.2f dBTP  full scale %zu  seconds over "
        "-1 dBTP %d  short-term max %6.2f LUFS\n",
        c.name, m.seconds, m.integrated, m.truePeak, m.fullScale, m.secondsOver, m.shortTermMax);
    ASSERT_GT(m.seconds, 10.0);
    EXPECT_EQ(m.fullScale, 0u) << "samples at full scale";
    EXPECT_LE(m.worstSecond, -1.0) << "a second's true peak over -1 dBTP";
    EXPECT_NEAR(m.integrated, -16.0, 2.0) << "integrated loudness of the battle";
    EXPECT_LE(m.shortTermMax, -10.0) << "the loudest 3 s";
    // The weapon's own sounds, its blows landing and the deaths were all in the mix.
    for (const std::string& start : c.heard) {
        int n = 0;
        for (const auto& [file, count] : played)
            if (file.rfind(start, 0) == 0) n += count;
        EXPECT_GT(n, 0) << start << " never played";
    }
}

TEST(MixMenus, TheMenuMusicAloneNeverClips) {
    const std::string raw = RawFile("menus");
    Measures m;
    {
        MixWorld world(raw);
        ASSERT_TRUE(world.Recording()) << "no disk driver";
        Runtime& rt = world.Rt();
        const auto [first, last] = world.Play([&] { rt.GotoScene("mainmenu", Transition::None); },
                                              [](Runtime&, int) { return true; }, 15, 0);
        int rate = 0, channels = 0;
        Uint16 format = 0;
        ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
        m = Measure(ReadRaw(raw, first, last, format == AUDIO_F32SYS));
    }
    std::error_code ec;
    fs::remove(raw, ec);
    std::printf(
        "%-40s %6.1f s  integrated %6.2f LUFS  true peak %6.2f dBTP  full scale %zu  seconds over "
        "-1 dBTP %d  short-term max %6.2f LUFS\n",
        "menus", m.seconds, m.integrated, m.truePeak, m.fullScale, m.secondsOver, m.shortTermMax);
    ASSERT_GT(m.seconds, 10.0);
    EXPECT_EQ(m.fullScale, 0u);
    EXPECT_LE(m.worstSecond, -1.0);
    EXPECT_GT(m.integrated, -24.0) << "the menu music is heard";
}

std::string CaseName(const ::testing::TestParamInfo<int>& info) { return WeaponName(info.param); }

INSTANTIATE_TEST_SUITE_P(Weapons, Mix, ::testing::Range(0, 4), CaseName);

}  // namespace
}  // namespace bm
