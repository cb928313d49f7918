#include "audio/AudioSystem.h"

#include "platform/Runtime.h"
#include "profile/varibles.h"

namespace bm {

namespace {

// The shared effects, loaded whole at creation. Slide, victory and defeat share one file.
constexpr const char* kChaChing = "Sound/ChaChing.mp3";
constexpr const char* kPressed = "Sound/Pressed.mp3";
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

}  // namespace

AudioSystem::AudioSystem(Runtime& rt, varibles& profile) : profile_(profile), audio_(rt.GetAudio()) {
    for (const char* file : {kChaChing, kPressed, kSlide, kFade, kClick, kError, kEnemyMetalPipe, kEnemyMetal,
                             kEnemyBlunt, kEnemySlash, kRifleShot, kShotgunShot})
        PreloadEffect(file);
}

AudioSystem::~AudioSystem() {
    if (audio_.IsActive(kMotorChannel)) audio_.Stop(kMotorChannel);
    for (const auto& [file, handle] : effects_)
        if (handle >= 0) audio_.Dispose(handle);
    if (menuStream_ >= 0) audio_.Dispose(menuStream_);
    if (levelStream_ >= 0) audio_.Dispose(levelStream_);
}

// ---- music

void AudioSystem::StartMusic(int channel, Audio::Handle& stream, const std::string& file) {
    // A stream opened before is replaced, so handles never pile up.
    if (stream >= 0) {
        audio_.Stop(channel);
        audio_.Dispose(stream);
    }
    stream = audio_.LoadStream(file);
    audio_.SetVolume(channel, 1.0f);
    if (stream >= 0) audio_.Play(stream, channel, -1);
}

void AudioSystem::StopMusic(int channel, Audio::Handle& stream) {
    if (!audio_.IsActive(channel)) return;
    audio_.Stop(channel);
    if (stream >= 0) audio_.Dispose(stream);
    stream = -1;
}

void AudioSystem::PlayMenuMusic() { StartMusic(kMenuChannel, menuStream_, kMenuMusic); }
void AudioSystem::StopMenuMusic() { StopMusic(kMenuChannel, menuStream_); }

void AudioSystem::StartLevelMusic(int area) {
    StartMusic(kLevelChannel, levelStream_, "Sound/Level" + std::to_string(area) + ".mp3");
}
void AudioSystem::StopLevelMusic() { StopMusic(kLevelChannel, levelStream_); }

// ---- effects

Audio::Handle AudioSystem::Effect(const std::string& file) {
    auto it = effects_.find(file);
    if (it != effects_.end()) return it->second;
    // Kept even when it failed to load, so a missing file is tried (and reported) once.
    const Audio::Handle handle = audio_.LoadSound(file);
    effects_.emplace(file, handle);
    return handle;
}

void AudioSystem::PreloadEffect(const std::string& file) { Effect(file); }

void AudioSystem::PlayEffect(const std::string& file) {
    if (!profile_.GetSoundOn()) return;
    const Audio::Handle handle = Effect(file);
    if (handle >= 0) audio_.Play(handle, 0, 0);
}

void AudioSystem::RunMotor(const std::string& file, bool running) {
    if (!running || !profile_.GetSoundOn()) {
        StopMotor();
        return;
    }
    if (audio_.IsActive(kMotorChannel) && audio_.FileOn(kMotorChannel) == file) {
        if (audio_.IsPaused(kMotorChannel)) audio_.Resume(kMotorChannel);
        return;
    }
    const Audio::Handle handle = Effect(file);
    if (handle >= 0) audio_.Play(handle, kMotorChannel, -1);
}

void AudioSystem::StopMotor() {
    if (audio_.IsActive(kMotorChannel)) audio_.Stop(kMotorChannel);
}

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
