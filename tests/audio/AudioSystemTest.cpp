// The audio service on the headless backend: effects gated by SoundOn, music on channels 1 and 2,
// effects loaded once and never on a music channel.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "audio/AudioSystem.h"
#include "platform/AudioRelay.h"
#include "platform/Runtime.h"
#include "platform/TestRuntime.h"
#include "platform/headless/Headless.h"
#include "profile/varibles.h"
#include "services/GameService.h"

namespace bm {
namespace {

/// Counts what is loaded, passing everything on to the recording backend.
class CountingAudio : public AudioRelay {
  public:
    explicit CountingAudio(HeadlessAudio& inner) : AudioRelay(inner) {}
    Handle LoadSound(const std::string& file) override {
        // The count goes up before the call is forwarded, so a load that fails is counted as well.
        // The test with the missing file depends on that.
        ++soundLoads[file];
        return inner_.LoadSound(file);
    }
    Handle LoadStream(const std::string& file) override {
        ++streamLoads[file];
        return inner_.LoadStream(file);
    }
    void Dispose(Handle handle) override {
        ++disposed;
        inner_.Dispose(handle);
    }

    // Loads are counted per file, disposals as one total over all handles. Reading a map with []
    // adds a zero entry for an unknown file, which would upset a later comparison of whole maps or
    // of their sizes.
    std::map<std::string, int> soundLoads, streamLoads;
    int disposed = 0;
};

// A complete audio service over the headless backend, with the counter placed between them. Tests
// act through audio and profile, then read the outcome from hb.audio (what plays where) and from
// counting (what was loaded or released).
struct AudioWorld {
    AudioWorld()
        : hb(dir.path),
          counting(hb.audio),
          rt(MakeBackend()),
          service(rt),
          profile(rt, service),
          audio(rt, profile) {}
    // Runs inside the constructor, while rt is being initialised. It may use hb and counting only
    // because both are declared before rt. Just the audio pointer is replaced; the rest of the
    // backend stays as hb.Get() returns it.
    Backend MakeBackend() {
        Backend b = hb.Get();
        b.audio = &counting;
        return b;
    }
    /// Channels (above the reserved ones) on which the file is active.
    int EffectChannelOf(const std::string& file) const {
        // Channels count from 1, so the last one is ChannelCount() itself. Starting at 4 means
        // that a file playing on channels 1 to 3 is reported as not found.
        for (int c = 4; c <= hb.audio.ChannelCount(); ++c)
            if (hb.audio.IsActive(c) && hb.audio.FileOn(c) == file) return c;
        // No channel has the number 0, so a caller that expects at least 4 fails when the file is
        // on no effect channel.
        return 0;
    }
    // The order of these members matters: each is built from ones above it, and they are destroyed
    // in reverse, so the audio service goes before the profile, runtime and backend it was given.
    // Moving one changes both orders, whatever the initialiser list says.
    test::TempDir dir;
    HeadlessBackend hb;
    CountingAudio counting;
    Runtime rt;
    GameService service;
    varibles profile;
    AudioSystem audio;
};

// One row of the effect table: op only labels a failure, play makes the call, and file is what the
// backend must then report as played.
struct EffectCase {
    const char* op;
    std::function<void(AudioSystem&)> play;
    const char* file;
};

const std::vector<EffectCase>& Effects() {
    // Fourteen operations but twelve different files, since slide, victory and defeat share
    // Pressed.wav. Pressed.mp3 is a file of its own. The test that counts loads at creation
    // expects the same twelve.
    static const std::vector<EffectCase> kAll = {
        {"ChaChing", [](AudioSystem& a) { a.PlayChaChingSFX(); }, "Sound/ChaChing.mp3"},
        {"Pressed", [](AudioSystem& a) { a.PlayPressedSFX(); }, "Sound/Pressed.mp3"},
        {"Slide", [](AudioSystem& a) { a.PlaySlideSFX(); }, "Sound/Pressed.wav"},
        {"Fade", [](AudioSystem& a) { a.PlayFadeSFX(); }, "Sound/Fade.mp3"},
        {"Click", [](AudioSystem& a) { a.PlayClickSFX(); }, "Sound/Click.mp3"},
        {"Error", [](AudioSystem& a) { a.PlayErrorSFX(); }, "Sound/Error.mp3"},
        {"Victory", [](AudioSystem& a) { a.PlayVictorySFX(); }, "Sound/Pressed.wav"},
        {"Defeat", [](AudioSystem& a) { a.PlayDefeatSFX(); }, "Sound/Pressed.wav"},
        {"EnemyMetalPipeAttack", [](AudioSystem& a) { a.PlayEnemyMetalPipeAttackSFX(); },
         "Sound/EnemyMetalPipeAttack.mp3"},
        {"EnemyMetalAttack", [](AudioSystem& a) { a.PlayEnemyMetalAttackSFX(); },
         "Sound/EnemyMetalAttack.mp3"},
        {"EnemyBluntAttack", [](AudioSystem& a) { a.PlayEnemyBluntAttackSFX(); },
         "Sound/EnemyBluntAttack.mp3"},
        {"EnemySlashAttack", [](AudioSystem& a) { a.PlayEnemySlashAttackSFX(); },
         "Sound/EnemySlashAttack.mp3"},
        {"RifleShot", [](AudioSystem& a) { a.PlayRifleShotSFX(); }, "Sound/RifleShot.mp3"},
        {"ShotgunShot", [](AudioSystem& a) { a.PlayShotgunShotSFX(); }, "Sound/ShotgunShot.mp3"},
    };
    return kAll;
}

TEST(AudioEffects, EachOperationPlaysItsFileOnAFreeChannelAboveTheReservedOnes) {
    for (const EffectCase& c : Effects()) {
        // A new world for each row, so every channel starts free and the list of played files can
        // hold only this row's effect.
        AudioWorld w;
        c.play(w.audio);
        EXPECT_EQ(w.hb.audio.TakePlayed(), std::vector<std::string>{c.file}) << c.op;
        EXPECT_GE(w.EffectChannelOf(c.file), 4) << c.op;
        for (int reserved : {1, 2, 3}) EXPECT_FALSE(w.hb.audio.IsActive(reserved)) << c.op;
    }
}

constexpr const char* kMotor = "Sound/Chainsaw.mp3";

TEST(AudioMotor, LoopsOnItsOwnChannelOnceHoweverOftenItIsAsked) {
    AudioWorld w;
    // The second argument is the wanted state, not a trigger: callers may repeat it as often as
    // they like, and only the first of these twenty calls may start the file.
    for (int i = 0; i < 20; ++i) w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.TakePlayed(), std::vector<std::string>{kMotor}) << "started once, never stacked";
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), kMotor);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "playing");
    EXPECT_EQ(w.hb.audio.Loops(AudioSystem::kMotorChannel), -1);
    // A full set of effects at once still leaves it alone.
    for (int i = 0; i < 40; ++i) w.audio.PlayClickSFX();
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), kMotor);
    w.audio.RunMotor(kMotor, false);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "stopped");
    // Stopping a motor that is already stopped must change nothing, and must not keep the next
    // start from working.
    w.audio.RunMotor(kMotor, false);
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "playing");
}

// Only the two music channels are kept from effects for good; the motor's channel is kept only
// while a motor runs, and is the last an effect takes, so a starting motor rarely cuts one short.
int ChannelsPlaying(AudioWorld& w) {
    // IsActive also holds for a paused channel, so this counts the occupied channels, not strictly
    // the audible ones.
    int playing = 0;
    for (int c = 1; c <= w.hb.audio.ChannelCount(); ++c) playing += w.hb.audio.IsActive(c) ? 1 : 0;
    return playing;
}

TEST(AudioMotor, ItsChannelCarriesAnEffectOnlyWhileNoMotorRuns) {
    AudioWorld w;
    const int channels = w.hb.audio.ChannelCount();
    ASSERT_GE(channels, 8);
    // Five more clicks than there are channels, so the free ones surely run out. With 8 channels,
    // 13 clicks are asked for and 6 channels fill: all but the two for music, the motor's
    // included.
    for (int i = 0; i < channels + 5; ++i) w.audio.PlayClickSFX();
    EXPECT_EQ(ChannelsPlaying(w), channels - 2) << "every channel but the music's carries an effect";
    EXPECT_FALSE(w.hb.audio.IsActive(1));
    EXPECT_FALSE(w.hb.audio.IsActive(2));
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), "Sound/Click.mp3") << "taken last";
    // No motor runs: asking it to stay off leaves the effect playing out.
    w.audio.RunMotor(kMotor, false);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "playing");
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), "Sound/Click.mp3");
    // A motor that starts takes its channel, and no effect takes it from the motor.
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), kMotor);
    EXPECT_EQ(w.hb.audio.Loops(AudioSystem::kMotorChannel), -1);
    // The other effect channels were filled above, so these clicks would have to take the motor's
    // channel if it were open to them.
    for (int i = 0; i < 5; ++i) w.audio.PlayClickSFX();
    EXPECT_EQ(w.hb.audio.FileOn(AudioSystem::kMotorChannel), kMotor);
    w.audio.StopMotor();
    EXPECT_FALSE(w.hb.audio.IsActive(AudioSystem::kMotorChannel));
}

TEST(AudioMotor, FollowsTheSoundSwitch) {
    AudioWorld w;
    // The switch is off before the first request, so the motor must not start at all; the empty
    // list of played files shows it was not started and then stopped.
    w.profile.SetSoundOn(false);
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "stopped");
    EXPECT_TRUE(w.hb.audio.TakePlayed().empty());
    w.profile.SetSoundOn(true);
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "playing");
    // Switched off while it runs: the next look at the motor silences it.
    w.profile.SetSoundOn(false);
    // The motor is still asked to run here. The sound switch outranks the request, so the same
    // call that keeps a motor going also has to stop it.
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "stopped");
}

TEST(AudioMotor, APausedLoopResumesWhereItWasInsteadOfRestarting) {
    AudioWorld w;
    w.audio.RunMotor(kMotor, true);
    // Empties the list of its first start, so that anything found in it at the end could only be a
    // restart.
    w.hb.audio.TakePlayed();
    // Paused directly on the backend, without the audio service being told; RunMotor has to find
    // out from the channel's state.
    w.hb.audio.Pause(AudioSystem::kMotorChannel);
    w.audio.RunMotor(kMotor, true);
    EXPECT_EQ(w.hb.audio.StateName(AudioSystem::kMotorChannel), "playing");
    EXPECT_TRUE(w.hb.audio.TakePlayed().empty());
}

TEST(AudioEffects, SoundOffPlaysNoEffectButMusicStillPlays) {
    AudioWorld w;
    w.profile.SetSoundOn(false);
    for (const EffectCase& c : Effects()) c.play(w.audio);
    // Effects played by file name take another way in than the named operations, and the switch
    // must hold for them too.
    w.audio.PlayEffect("Sound/slash1.mp3");
    EXPECT_TRUE(w.hb.audio.TakePlayed().empty());
    w.audio.PlayMenuMusic();
    w.audio.StartLevelMusic(2);
    EXPECT_EQ(w.hb.audio.FileOn(1), "Sound/MainMenu.mp3");
    EXPECT_EQ(w.hb.audio.StateName(1), "playing");
    EXPECT_EQ(w.hb.audio.FileOn(2), "Sound/Level2.mp3");
    EXPECT_EQ(w.hb.audio.StateName(2), "playing");
}

TEST(AudioEffects, MusicOffDoesNotGateEffectsOrTheMusicOperations) {
    AudioWorld w;
    w.profile.SetMusicOn(false);
    w.audio.PlayClickSFX();
    EXPECT_EQ(w.hb.audio.TakePlayed(), std::vector<std::string>{"Sound/Click.mp3"});
    // Callers check MusicOn themselves; the operation plays when asked.
    w.audio.PlayMenuMusic();
    EXPECT_TRUE(w.hb.audio.IsActive(1));
}

TEST(AudioEffects, SwitchingSoundTakesEffectForTheVeryNextEffect) {
    AudioWorld w;
    w.audio.PlayPressedSFX();
    w.profile.SetSoundOn(false);
    w.audio.PlayPressedSFX();
    w.profile.SetSoundOn(true);
    w.audio.PlayErrorSFX();
    // The middle call is dropped, not put off: switching the sound back on does not bring the
    // second press back.
    EXPECT_EQ(w.hb.audio.TakePlayed(), (std::vector<std::string>{"Sound/Pressed.mp3", "Sound/Error.mp3"}));
}

TEST(AudioEffects, LoadedOnceAtCreationAndNeverAgain) {
    AudioWorld w;
    // A copy, because the counter's own map goes on changing. The loads are already in it, as they
    // happen while the audio member is constructed.
    const auto atCreation = w.counting.soundLoads;
    // Twelve shared effects (slide, victory and defeat share one) and the takes of the blows landing:
    // three of a blade, two of the chainsaw, three of a shot, two of an arm coming off, three of a
    // death, two of a crowbar struck.
    EXPECT_EQ(atCreation.size(), 12u + 15u);
    for (const auto& [file, n] : atCreation) EXPECT_EQ(n, 1) << file;
    for (int i = 0; i < 20; ++i)
        for (const EffectCase& c : Effects()) c.play(w.audio);
    // Comparing the whole maps catches a file loaded a second time as well as a file loaded for
    // the first time only when played.
    EXPECT_EQ(w.counting.soundLoads, atCreation);
}

// ---- blows landing

struct HitCase {
    const char* what;
    std::function<void(AudioSystem&)> play;
    const char* prefix;  // every take's file starts so
    size_t takes;
    int64_t gapMs;  // shortest time between two plays
};

const std::vector<HitCase>& Hits() {
    // The takes add up to 3 + 2 + 3 + 2 + 3 + 2 = 15, the second number in the test of loads at
    // creation. A take added here must be added there too.
    static const std::vector<HitCase> kAll = {
        {"blade", [](AudioSystem& a) { a.PlayHitSFX(AudioSystem::Hit::Blade); }, "Sound/HitBlade", 3, 110},
        {"chainsaw", [](AudioSystem& a) { a.PlayHitSFX(AudioSystem::Hit::Saw); }, "Sound/HitSaw", 2, 260},
        {"gun", [](AudioSystem& a) { a.PlayHitSFX(AudioSystem::Hit::Gun); }, "Sound/HitGun", 3, 70},
        {"sever", [](AudioSystem& a) { a.PlaySeverSFX(); }, "Sound/Sever", 2, 150},
        {"death", [](AudioSystem& a) { a.PlayZombieDeathSFX(); }, "Sound/ZombieDeath", 3, 220},
        {"crowbar", [](AudioSystem& a) { a.PlayCrowbarKnockSFX(); }, "Sound/CrowbarKnock", 2, 150},
    };
    return kAll;
}

TEST(AudioHits, EveryTakeIsHeardAndNeverTheSameTwiceRunning) {
    for (const HitCase& c : Hits()) {
        SCOPED_TRACE(c.what);
        AudioWorld w;
        std::vector<std::string> heard;
        // Ninety ticks make three seconds, so the ten ticks after each play last about 333 ms,
        // longer than the longest gap in the table, 260 ms.
        for (int i = 0; i < 60; ++i) {
            c.play(w.audio);
            for (const auto& f : w.hb.audio.TakePlayed()) heard.push_back(f);
            // Past the gap each time, so every call is heard.
            for (int t = 0; t < 10; ++t) w.rt.Tick();
        }
        ASSERT_EQ(heard.size(), 60u);
        std::map<std::string, int> count;
        for (size_t i = 0; i < heard.size(); ++i) {
            // rfind with position 0 can match only at the very start, so it returns 0 exactly when
            // the name begins with the prefix.
            EXPECT_EQ(heard[i].rfind(c.prefix, 0), 0u) << heard[i];
            ++count[heard[i]];
            if (i > 0) {
                EXPECT_NE(heard[i], heard[i - 1]) << "the same take twice running";
            }
        }
        // The map has an entry only for takes that were heard, so its size shows whether one was
        // left out. The floor below is a third of an even share: 60 / 3 / 3 = 6 plays for three
        // takes, 60 / 2 / 3 = 10 for two.
        EXPECT_EQ(count.size(), c.takes) << "every take is used";
        // Every take played a fair share (no take forgotten, none hogging).
        for (const auto& [file, n] : count) EXPECT_GE(n, 60 / static_cast<int>(c.takes) / 3) << file;
    }
}

TEST(AudioHits, AChainsawGrindingOnIsHeardAtMostOncePerGap) {
    // A hit every tick (as the chainsaw lands one each tick while it cuts) for three seconds.
    for (const HitCase& c : Hits()) {
        SCOPED_TRACE(c.what);
        AudioWorld w;
        int heard = 0;
        // Starting values far out of range: the first play measures its distance from a time long
        // past, which leaves closest at its high start instead of recording a gap that never was.
        int64_t last = -1'000'000, closest = 1'000'000;
        for (int t = 0; t < 90; ++t) {
            c.play(w.audio);
            // The second call in the same tick must always be swallowed by the gap, so one tick
            // never yields more than one play.
            c.play(w.audio);
            const size_t now = w.hb.audio.TakePlayed().size();
            if (now > 0) {
                EXPECT_EQ(now, 1u) << "two at once";
                closest = std::min(closest, w.rt.NowMs() - last);
                last = w.rt.NowMs();
                heard += static_cast<int>(now);
            }
            w.rt.Tick();
        }
        // Were only one play heard, closest would keep its starting value and this would pass; the
        // count below catches that case.
        EXPECT_GE(closest, c.gapMs);
        // No fewer than the gap allows, give or take a tick's rounding.
        EXPECT_GE(heard, static_cast<int>(3000 / (c.gapMs + 34)));
    }
}

TEST(AudioHits, SilentWithTheSoundSwitchedOffAndTheGamesRandomnessUntouched) {
    AudioWorld quiet;
    quiet.profile.SetSoundOn(false);
    for (const HitCase& c : Hits()) c.play(quiet.audio);
    EXPECT_TRUE(quiet.hb.audio.TakePlayed().empty());
    // Two worlds from the same seed draw the same numbers, however many hit sounds one of them played.
    AudioWorld a, b;
    // Both worlds tick in step, so the hits played in the first are the only difference. A single
    // draw taken from the game's generator to choose a take would shift every number compared
    // below.
    for (int i = 0; i < 30; ++i) {
        for (const HitCase& c : Hits()) c.play(a.audio);
        a.rt.Tick();
        b.rt.Tick();
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.rt.Rng().Int(1, 1000000), b.rt.Rng().Int(1, 1000000));
}

TEST(AudioEffects, OtherEffectsLoadOnceOnFirstUseOrPreload) {
    AudioWorld w;
    // The three files cover three cases: loaded ahead of time, loaded by its first play, and not
    // there at all. Each may reach the backend once in five rounds, so a failed load has to be
    // remembered too.
    w.audio.PreloadEffect("Sound/slash2.mp3");
    for (int i = 0; i < 5; ++i) {
        w.audio.PlayEffect("Sound/slash2.mp3");
        w.audio.PlayEffect("Sound/slash3.wav");
        w.audio.PlayEffect("Sound/NoSuchSound.mp3");
    }
    EXPECT_EQ(w.counting.soundLoads["Sound/slash2.mp3"], 1);
    EXPECT_EQ(w.counting.soundLoads["Sound/slash3.wav"], 1);
    EXPECT_EQ(w.counting.soundLoads["Sound/NoSuchSound.mp3"], 1) << "a missing file is tried once";
    const auto played = w.hb.audio.TakePlayed();
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sound/slash2.mp3"), 5);
    EXPECT_EQ(std::count(played.begin(), played.end(), "Sound/NoSuchSound.mp3"), 0);
}

TEST(AudioEffects, ManyAtOnceNeverTakeTheMusicChannels) {
    AudioWorld w;
    w.audio.PlayMenuMusic();
    w.audio.StartLevelMusic(1);
    // Three times as many shots as channels, so most of them find every effect channel taken while
    // both music channels are in use.
    for (int i = 0; i < 3 * w.hb.audio.ChannelCount(); ++i) w.audio.PlayRifleShotSFX();
    EXPECT_EQ(w.hb.audio.FileOn(1), "Sound/MainMenu.mp3");
    EXPECT_EQ(w.hb.audio.FileOn(2), "Sound/Level1.mp3");
    EXPECT_TRUE(w.hb.audio.IsActive(1));
    EXPECT_TRUE(w.hb.audio.IsActive(2));
}

// ---- music

TEST(AudioMusic, MenuMusicOnChannelOneAtFullVolumeLooping) {
    AudioWorld w;
    // Turned down first, so that the full volume read below must have been set by PlayMenuMusic
    // and is not just what the channel had before.
    w.hb.audio.SetVolume(1, 0.2f);
    w.audio.PlayMenuMusic();
    EXPECT_EQ(w.hb.audio.FileOn(1), "Sound/MainMenu.mp3");
    EXPECT_FLOAT_EQ(w.hb.audio.Volume(1), 1.0f);
    EXPECT_EQ(w.hb.audio.Loops(1), -1);
    EXPECT_EQ(w.counting.streamLoads["Sound/MainMenu.mp3"], 1) << "streamed, not loaded whole";
    // count() looks without adding an entry, which [] would do.
    EXPECT_EQ(w.counting.soundLoads.count("Sound/MainMenu.mp3"), 0u);
    EXPECT_GE(w.audio.MenuStream(), 0);
}

TEST(AudioMusic, LevelMusicPerAreaOnChannelTwo) {
    for (int area = 1; area <= 6; ++area) {
        // A new world for each area, so neither the channel's state nor an open stream carries
        // over from the area before.
        AudioWorld w;
        w.hb.audio.SetVolume(2, 0.0f);
        w.audio.StartLevelMusic(area);
        EXPECT_EQ(w.hb.audio.FileOn(2), "Sound/Level" + std::to_string(area) + ".mp3");
        EXPECT_EQ(w.hb.audio.StateName(2), "playing");
        EXPECT_FLOAT_EQ(w.hb.audio.Volume(2), 1.0f);
        EXPECT_EQ(w.hb.audio.Loops(2), -1);
        EXPECT_FALSE(w.hb.audio.IsActive(1));
    }
}

TEST(AudioMusic, StopOfAnActiveChannelStopsAndReleasesTheStream) {
    AudioWorld w;
    w.audio.PlayMenuMusic();
    w.audio.StartLevelMusic(4);
    w.audio.StopMenuMusic();
    EXPECT_FALSE(w.hb.audio.IsActive(1));
    // -1 stands for no stream held; the handle must be cleared along with the release, or a later
    // stop or reopening could release it twice.
    EXPECT_EQ(w.audio.MenuStream(), -1);
    EXPECT_TRUE(w.hb.audio.IsActive(2)) << "the other music goes on";
    w.hb.audio.Pause(2);  // paused counts as active
    w.audio.StopLevelMusic();
    EXPECT_FALSE(w.hb.audio.IsActive(2));
    EXPECT_EQ(w.audio.LevelStream(), -1);
    EXPECT_EQ(w.counting.disposed, 2);
}

TEST(AudioMusic, StopOfAnInactiveChannelDoesNothingAndKeepsTheStream) {
    AudioWorld w;
    w.audio.StopMenuMusic();
    w.audio.StopLevelMusic();
    EXPECT_EQ(w.counting.disposed, 0);

    w.audio.PlayMenuMusic();
    const Audio::Handle stream = w.audio.MenuStream();
    // Stopped on the backend, behind the audio service's back, which leaves it with a stream whose
    // channel is idle. StopMenuMusic goes by the channel's state, not by whether it holds a
    // stream, so the handle stays.
    w.hb.audio.Stop(1);
    w.audio.StopMenuMusic();
    EXPECT_EQ(w.audio.MenuStream(), stream);
    EXPECT_EQ(w.counting.disposed, 0);
}

TEST(AudioMusic, ReopeningReleasesTheStreamOpenedBefore) {
    AudioWorld w;
    w.audio.StartLevelMusic(1);
    w.audio.StartLevelMusic(3);
    EXPECT_EQ(w.hb.audio.FileOn(2), "Sound/Level3.mp3");
    // Two streams were opened and one released: the first area's goes when the third's replaces
    // it, and the one now playing is kept.
    EXPECT_EQ(w.counting.disposed, 1);
}

TEST(AudioMusic, PauseAndResumeOnTheChannelKeepTheMusic) {
    AudioWorld w;
    w.audio.PlayMenuMusic();
    // Goes through the runtime's audio, which is the counting relay, while the checks read the
    // headless backend behind it. The audio service takes no part, so its stream stays open and
    // the same file goes on.
    w.rt.GetAudio().Pause(AudioSystem::kMenuChannel);
    EXPECT_EQ(w.hb.audio.StateName(1), "paused");
    w.rt.GetAudio().Resume(AudioSystem::kMenuChannel);
    EXPECT_EQ(w.hb.audio.StateName(1), "playing");
    EXPECT_EQ(w.hb.audio.FileOn(1), "Sound/MainMenu.mp3");
}

}  // namespace
}  // namespace bm
