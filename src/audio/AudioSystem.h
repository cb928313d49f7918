#pragma once
// Music and the shared sound effects. Channel 1 carries the menu music and channel 2 the level
// music (both reserved, never taken by an effect), channel 3 a running motor's loop; effects play on
// any other free channel, channel 3 too while no motor runs, and only while SoundOn is on. Music is gated by
// the callers (they check MusicOn).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Services.h"

namespace bm {

class Runtime;
class varibles;

class AudioSystem {
  public:
    static constexpr int kMenuChannel = 1;
    static constexpr int kLevelChannel = 2;
    static constexpr int kMotorChannel = 3;

    /// Loads every shared effect; they stay loaded for the whole run.
    AudioSystem(Runtime& rt, varibles& profile);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    void PlayMenuMusic();
    /// Does nothing (and keeps the stream) when channel 1 is not active.
    void StopMenuMusic();
    /// Plays "Sound/Level<area>.mp3" on channel 2, looping.
    void StartLevelMusic(int area);
    /// Opens that stream ahead (at a battle's build), so that starting it in play only plays it.
    void PrepareLevelMusic(int area);
    /// Does nothing (and keeps the stream) when channel 2 is not active.
    void StopLevelMusic();

    void PlayChaChingSFX();
    void PlayPressedSFX();
    void PlaySlideSFX();
    void PlayFadeSFX();
    void PlayClickSFX();
    void PlayErrorSFX();
    void PlayVictorySFX();
    void PlayDefeatSFX();
    void PlayEnemyMetalPipeAttackSFX();
    void PlayEnemyMetalAttackSFX();
    void PlayEnemyBluntAttackSFX();
    void PlayEnemySlashAttackSFX();
    void PlayRifleShotSFX();
    void PlayShotgunShotSFX();

    /// What struck a zombie.
    enum class Hit { Blade, Saw, Gun };
    /// The player's blow landing on a zombie, a zombie's arm coming off, a zombie's death, a thrown
    /// crowbar struck in the air. Each kind has a few takes, picked so the same one never plays
    /// twice running (by a generator of its own: the game's random sequence is untouched), and is
    /// heard at most once per its gap (kHitGapMs), so a chainsaw grinding on does not rattle.
    void PlayHitSFX(Hit hit);
    void PlaySeverSFX();
    void PlayZombieDeathSFX();
    void PlayCrowbarKnockSFX();

    /// Shortest time between two plays of a kind: blade, saw, gun, sever, death, crowbar.
    static constexpr int64_t kHitGapMs[] = {110, 260, 70, 150, 220, 150};

    /// Any other effect file ("Sound/slash1.mp3"), once on a free channel when SoundOn is on.
    /// Loaded on first use and kept; call PreloadEffect outside play to keep loads off the frame.
    void PlayEffect(std::string_view file);
    void PreloadEffect(std::string_view file);

    /// A motor's sound follows its state: while `running` (and SoundOn) `file` loops on channel 3,
    /// otherwise no motor sounds there (an effect may then use the channel). Repeating the same state changes
    /// nothing, so the loop never restarts or stacks however often it is asked.
    void RunMotor(std::string_view file, bool running);
    /// Silences any motor, as RunMotor with running false.
    void StopMotor();

    /// Stream handles last opened (-1 when none), for checks.
    Audio::Handle MenuStream() const { return menuStream_; }
    Audio::Handle LevelStream() const { return levelStream_; }

  private:
    struct Takes {
        std::vector<const char*> files;
        int64_t gapMs;
        int64_t lastMs = INT64_MIN / 2;
        size_t last = SIZE_MAX;
    };
    void PlayTake(Takes& takes);
    Audio::Handle Effect(std::string_view file);
    void StartMusic(int channel, Audio::Handle& stream, const std::string& file);
    void StopMusic(int channel, Audio::Handle& stream);

    Runtime& rt_;
    varibles& profile_;
    Audio& audio_;
    Takes blade_, saw_, gun_, sever_, death_, crowbar_;
    uint32_t takeRng_ = 0x9E3779B9u;
    // Looked up by the caller's own text: playing a loaded effect makes no string.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, Audio::Handle, NameHash, std::equal_to<>> effects_;
    Audio::Handle menuStream_ = -1;
    Audio::Handle levelStream_ = -1;
    int levelArea_ = -1;     // whose music levelStream_ is
    bool motorOn_ = false;   // channel 3 carries the motor's loop, not an effect
    std::string motorFile_;  // what it loops, while motorOn_
};

}  // namespace bm
