/*
 * Plays music as streams on two fixed channels, and effects as whole sounds from a cache keyed by
 * file name. StartMusic and StopMusic manage one stream handle for each music channel. Effects get
 * their handle from Effect: PlayEffect plays it once, PlayTake first chooses among variants, and
 * RunMotor loops it. SoundOn is read at each request, and a negative handle means nothing is
 * loaded and nothing is played.
 */
#include "audio/AudioSystem.h"

#include "platform/Runtime.h"
#include "profile/varibles.h"

namespace bm {

namespace {

// The shared effects, loaded whole at creation. Slide, victory and defeat share one file.
constexpr const char* kChaChing = "Sound/ChaChing.mp3";
constexpr const char* kPressed = "Sound/Pressed.mp3";
// Differs from kPressed only in its extension, so it is a separate file with its own cache entry.
constexpr const char* kSlide = "Sound/Pressed.wav";
constexpr const char* kFade = "Sound/Fade.mp3";
constexpr const char* kClick = "Sound/Click.mp3";
constexpr const char* kError = "Sound/Error.mp3";
constexpr const char* kEnemyMetalPipe = "Sound/EnemyMetalPipeAttack.mp3";
constexpr const char* kEnemyMetal = "Sound/EnemyMetalAttack.mp3";
constexpr const char* kEnemyBlunt = "Sound/EnemyBluntAttack.mp3";
constexpr const char* kEnemySlash = "Sound/EnemySlashAttack.mp3";
constexpr const char* kRifleShot = "Sound/RifleShot.mp3";
constexpr const char* kShotgunShot = "Sound/ShotgunShot.mp3";

constexpr const char* kMenuMusic = "Sound/MainMenu.mp3";

// The takes of each kind of blow landing.
const std::vector<const char*> kBladeHits = {"Sound/HitBlade1.mp3", "Sound/HitBlade2.mp3",
                                             "Sound/HitBlade3.mp3"};
const std::vector<const char*> kSawHits = {"Sound/HitSaw1.mp3", "Sound/HitSaw2.mp3"};
const std::vector<const char*> kGunHits = {"Sound/HitGun1.mp3", "Sound/HitGun2.mp3", "Sound/HitGun3.mp3"};
const std::vector<const char*> kSevers = {"Sound/Sever1.mp3", "Sound/Sever2.mp3"};
const std::vector<const char*> kDeaths = {"Sound/ZombieDeath1.mp3", "Sound/ZombieDeath2.mp3",
                                          "Sound/ZombieDeath3.mp3"};
const std::vector<const char*> kCrowbarKnocks = {"Sound/CrowbarKnock1.mp3", "Sound/CrowbarKnock2.mp3"};

}  // namespace

// Each kind takes its gap from kHitGapMs by position, so reordering that array changes which blow
// gets which gap.
AudioSystem::AudioSystem(Runtime& rt, varibles& profile)
    : rt_(rt),
      profile_(profile),
      audio_(rt.GetAudio()),
      blade_{kBladeHits, kHitGapMs[0]},
      saw_{kSawHits, kHitGapMs[1]},
      gun_{kGunHits, kHitGapMs[2]},
      sever_{kSevers, kHitGapMs[3]},
      death_{kDeaths, kHitGapMs[4]},
      crowbar_{kCrowbarKnocks, kHitGapMs[5]} {
    // Room for up to 64 characters, so that switching motors in play need not allocate.
    motorFile_.reserve(64);
    for (const char* file : {kChaChing, kPressed, kSlide, kFade, kClick, kError, kEnemyMetalPipe, kEnemyMetal,
                             kEnemyBlunt, kEnemySlash, kRifleShot, kShotgunShot})
        PreloadEffect(file);
    for (const Takes* takes : {&blade_, &saw_, &gun_, &sever_, &death_, &crowbar_})
        for (const char* file : takes->files) PreloadEffect(file);
}

AudioSystem::~AudioSystem() {
    // The motor loops without end, so its channel is silenced before its sound is disposed of
    // below.
    if (audio_.IsActive(kMotorChannel)) audio_.Stop(kMotorChannel);
    // Failed loads sit in the map as negative handles, with nothing to dispose of.
    for (const auto& [file, handle] : effects_)
        if (handle >= 0) audio_.Dispose(handle);
    if (menuStream_ >= 0) audio_.Dispose(menuStream_);
    if (levelStream_ >= 0) audio_.Dispose(levelStream_);
}

// ---- music

void AudioSystem::StartMusic(int channel, Audio::Handle& stream, const std::string& file) {
    // A stream opened before is replaced, so handles never pile up.
    if (stream >= 0) {
        // The channel is stopped first, so that it is not playing the stream being disposed of.
        audio_.Stop(channel);
        audio_.Dispose(stream);
    }
    // After a failed load the handle is negative: nothing plays, and the next start has nothing to
    // dispose of.
    stream = audio_.LoadStream(file);
    audio_.SetVolume(channel, 1.0f);
    if (stream >= 0) audio_.Play(stream, channel, -1);
}

// A silent channel keeps its stream, so one opened by PrepareLevelMusic survives a stop that comes
// before the music has started.
void AudioSystem::StopMusic(int channel, Audio::Handle& stream) {
    if (!audio_.IsActive(channel)) return;
    audio_.Stop(channel);
    if (stream >= 0) audio_.Dispose(stream);
    stream = -1;
}

void AudioSystem::PlayMenuMusic() { StartMusic(kMenuChannel, menuStream_, kMenuMusic); }
void AudioSystem::StopMenuMusic() { StopMusic(kMenuChannel, menuStream_); }

namespace {
std::string LevelMusicFile(int area) { return "Sound/Level" + std::to_string(area) + ".mp3"; }
}  // namespace

// Plays the open stream when it belongs to this area and the channel is silent. Every other case
// loads afresh, so asking for area 3 while area 3 is playing restarts the track from a new stream.
void AudioSystem::StartLevelMusic(int area) {
    if (levelStream_ >= 0 && levelArea_ == area && !audio_.IsActive(kLevelChannel)) {
        audio_.SetVolume(kLevelChannel, 1.0f);
        audio_.Play(levelStream_, kLevelChannel, -1);
        return;
    }
    StartMusic(kLevelChannel, levelStream_, LevelMusicFile(area));
    levelArea_ = area;
}

// Leaves a busy channel alone, since its stream is in use; the later start then loads the file
// itself. With area 2 open but silent, asking for area 3 disposes of the first stream and opens
// the second without playing it.
void AudioSystem::PrepareLevelMusic(int area) {
    if (audio_.IsActive(kLevelChannel) || (levelStream_ >= 0 && levelArea_ == area)) return;
    if (levelStream_ >= 0) audio_.Dispose(levelStream_);
    levelStream_ = audio_.LoadStream(LevelMusicFile(area));
    // Set even when the load failed. The area counts only beside a valid handle, so a failed file
    // is tried again.
    levelArea_ = area;
}
void AudioSystem::StopLevelMusic() { StopMusic(kLevelChannel, levelStream_); }

// ---- effects

Audio::Handle AudioSystem::Effect(std::string_view file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    // Kept even when it failed to load, so a missing file is tried (and reported) once.
    std::string name(file);
    const Audio::Handle handle = audio_.LoadSound(name);
    effects_.emplace(std::move(name), handle);
    return handle;
}

// Called only to fill the cache. SoundOn is not consulted, so the effects are ready if it is
// switched on later.
void AudioSystem::PreloadEffect(std::string_view file) { Effect(file); }

void AudioSystem::PlayEffect(std::string_view file) {
    // Tested before the lookup, so with sound off a new file is not loaded.
    if (!profile_.GetSoundOn()) return;
    const Audio::Handle handle = Effect(file);
    // Channel 0 leaves the choice of a free channel to the audio service; the last 0 means no
    // repeats, where -1 loops.
    if (handle >= 0) audio_.Play(handle, 0, 0);
}

// Can be called again and again with the current state: the first call starts the loop and later
// ones return early. Switching SoundOn off silences the motor at the next call.
void AudioSystem::RunMotor(std::string_view file, bool running) {
    if (!running || !profile_.GetSoundOn()) {
        StopMotor();
        return;
    }
    // While motorOn_ only the motor plays on its channel, so the file it loops is the one kept here.
    if (motorOn_ && audio_.IsActive(kMotorChannel) && motorFile_ == file) {
        // A paused channel still counts as active, so the loop is resumed where it was and not
        // started again.
        if (audio_.IsPaused(kMotorChannel)) audio_.Resume(kMotorChannel);
        return;
    }
    const Audio::Handle handle = Effect(file);
    // If the file is not loaded or Play does not return the motor channel, motorOn_ is false and
    // the next call tries again.
    motorOn_ = handle >= 0 && audio_.Play(handle, kMotorChannel, -1) == kMotorChannel;
    // Copied, because the caller's text may not outlive the call.
    if (motorOn_) motorFile_.assign(file);
}

void AudioSystem::StopMotor() {
    // An effect may have the channel while no motor runs: that one plays out.
    if (motorOn_ && audio_.IsActive(kMotorChannel)) audio_.Stop(kMotorChannel);
    motorOn_ = false;
}

void AudioSystem::PlayTake(Takes& takes) {
    if (!profile_.GetSoundOn() || takes.files.empty()) return;
    const int64_t now = rt_.NowMs();
    // With the blade gap of 110 ms, a hit played at 1000 drops one at 1109 and lets one at 1110
    // through. Dropped requests do not move lastMs, so a steady stream of hits is still heard. Its
    // starting value is far in the past, which lets the first request through without overflowing
    // the subtraction.
    if (now - takes.lastMs < takes.gapMs) return;
    takes.lastMs = now;
    // xorshift32: any take but the last one.
    takeRng_ ^= takeRng_ << 13;
    takeRng_ ^= takeRng_ >> 17;
    takeRng_ ^= takeRng_ << 5;
    size_t pick = takeRng_ % takes.files.size();
    // With three takes and 2 played last, a pick of 2 becomes 0; with two takes they simply
    // alternate. The starting SIZE_MAX matches no index, so the first pick stands.
    if (pick == takes.last && takes.files.size() > 1) pick = (pick + 1) % takes.files.size();
    takes.last = pick;
    PlayEffect(takes.files[pick]);
}

void AudioSystem::PlayHitSFX(Hit hit) {
    // Each kind keeps its own gap and last take, so a saw hit does not hold back a blade hit.
    PlayTake(hit == Hit::Blade ? blade_ : hit == Hit::Saw ? saw_ : gun_);
}
void AudioSystem::PlaySeverSFX() { PlayTake(sever_); }
void AudioSystem::PlayZombieDeathSFX() { PlayTake(death_); }
void AudioSystem::PlayCrowbarKnockSFX() { PlayTake(crowbar_); }

// These have no gap and no variants: each call asks for a new play, even while the previous one is
// sounding.
void AudioSystem::PlayChaChingSFX() { PlayEffect(kChaChing); }
void AudioSystem::PlayPressedSFX() { PlayEffect(kPressed); }
void AudioSystem::PlaySlideSFX() { PlayEffect(kSlide); }
void AudioSystem::PlayFadeSFX() { PlayEffect(kFade); }
void AudioSystem::PlayClickSFX() { PlayEffect(kClick); }
void AudioSystem::PlayErrorSFX() { PlayEffect(kError); }
void AudioSystem::PlayVictorySFX() { PlayEffect(kSlide); }
void AudioSystem::PlayDefeatSFX() { PlayEffect(kSlide); }
void AudioSystem::PlayEnemyMetalPipeAttackSFX() { PlayEffect(kEnemyMetalPipe); }
void AudioSystem::PlayEnemyMetalAttackSFX() { PlayEffect(kEnemyMetal); }
void AudioSystem::PlayEnemyBluntAttackSFX() { PlayEffect(kEnemyBlunt); }
void AudioSystem::PlayEnemySlashAttackSFX() { PlayEffect(kEnemySlash); }
void AudioSystem::PlayRifleShotSFX() { PlayEffect(kRifleShot); }
void AudioSystem::PlayShotgunShotSFX() { PlayEffect(kShotgunShot); }

}  // namespace bm
