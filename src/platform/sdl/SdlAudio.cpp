/*
 * Turns the game's channel calls into SDL_mixer calls. A handle is an index into entries_: loading
 * stores an entry there, Play starts its chunk or music, and the calls by channel act on whatever
 * runs there. musicOnChannel_ decides whether calls for channel 2 go to the music stream or to the
 * mixer's channel. Mixed buffers take another path, on the audio thread, through PostMix to the
 * master bus and then the tap. With no device open, loading still gives handles and Play returns
 * 0.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace bm {
namespace {

int MixVolume(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Mixed in floats: SDL_mixer then adds the channels without clipping, and the master bus sees the
// whole sum. The device's own format is SDL's to convert to; its rate is taken as it is.
bool OpenDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudioDevice(44100, AUDIO_F32SYS, 2, 1024, nullptr, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE) != 0) {
        // SDL picks its driver when the audio subsystem starts, so it must be shut down again for
        // a second try to take another driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

}  // namespace

// At least 4 channels: the three reserved ones and one that effects can always ask for.
SdlAudio::SdlAudio(std::string assetsDir, Console* console, int channels)
    : assetsDir_(std::move(assetsDir)), console_(console), channels_(std::max(channels, 4)) {
    Mix_Init(MIX_INIT_MP3);
    open_ = OpenDevice();
    if (!open_) {
        // Copied before the second try, which may overwrite SDL's error text.
        const std::string why = SDL_GetError();
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        open_ = OpenDevice();
        if (console_) {
            console_->Log(open_ ? "audio: no sound device (" + why + "), playing silence"
                                : "audio: no sound device and no silent driver (" + why + "), sound is off");
        }
    }
    if (open_) {
        const char* driver = SDL_GetCurrentAudioDriver();
        // Also true when the environment asked for the dummy driver and the first try opened it.
        silent_ = driver && std::strcmp(driver, "dummy") == 0;
        // The mixer answers with the number it really has; the arrays below are sized by that.
        channels_ = Mix_AllocateChannels(channels_);
        Mix_ReserveChannels(3);
        Mix_VolumeMusic(MIX_MAX_VOLUME);
        int rate = 0, outChannels = 0;
        Uint16 format = 0;
        // PostMix casts the buffer to stereo floats unchecked, so it is hooked up for exactly that
        // format. The bus is made first, as the audio thread may call the hook at once.
        if (Mix_QuerySpec(&rate, &format, &outChannels) && format == AUDIO_F32SYS && outChannels == 2) {
            bus_ = std::make_unique<MasterBus>(rate);
            Mix_SetPostMix(&SdlAudio::PostMix, this);
        } else if (console_) {
            console_->Log("audio: the mixer's output is not stereo floats; no master stage");
        }
    }
    fileOn_.assign(static_cast<size_t>(channels_) + 1, std::string());
    for (std::string& file : fileOn_) file.reserve(64);  // playing then copies no name onto the heap
    volume_.assign(static_cast<size_t>(channels_) + 1, 1.0f);
    handleOn_.assign(static_cast<size_t>(channels_) + 1, -1);
}

SdlAudio::~SdlAudio() {
    if (open_) {
        // The hook goes first, so the audio thread is out of PostMix before the bus is destroyed.
        // Playback then halts before the chunks and music it reads are freed.
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltMusic();
        Mix_HaltChannel(-1);
    }
    for (Entry& e : entries_) {
        if (e.chunk) Mix_FreeChunk(e.chunk);
        if (e.music) Mix_FreeMusic(e.music);
    }
    for (auto& [file, chunk] : wholeStreams_) Mix_FreeChunk(chunk);
    if (open_) {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    Mix_Quit();
}

void SdlAudio::PostMix(void* self, Uint8* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    auto* stereo = reinterpret_cast<float*>(stream);
    // A frame is two floats, 8 bytes: 8192 bytes are 1024 frames.
    const size_t frames = static_cast<size_t>(bytes) / (2 * sizeof(float));
    audio->bus_->Process(stereo, frames);
    std::lock_guard<std::mutex> hold(audio->tapLock_);
    // Runs with tapLock_ held, so a tap must not call SetMixTap. The position advances without a
    // tap too, so one set late still gets the true count.
    if (audio->tap_) audio->tap_(stereo, frames, audio->mixedFrames_);
    audio->mixedFrames_ += frames;
}

void SdlAudio::SetMixTap(std::function<void(const float*, size_t, uint64_t)> tap) {
    std::lock_guard<std::mutex> hold(tapLock_);
    tap_ = std::move(tap);
}

std::string SdlAudio::Path(const std::string& file) const {
    return assetsDir_.empty() ? file : assetsDir_ + "/" + file;
}

void SdlAudio::Missing(const std::string& file) {
    if (missing_.insert(file).second && console_) console_->Log("missing sound: " + file);
}

// Null for a negative, unknown or disposed handle. The pointer holds only until Store next grows
// entries_.
SdlAudio::Entry* SdlAudio::Get(Handle handle) {
    if (handle < 0 || static_cast<size_t>(handle) >= entries_.size()) return nullptr;
    Entry& e = entries_[static_cast<size_t>(handle)];
    return e.live ? &e : nullptr;
}

// A loaded sound or stream takes the first free slot; handles of disposed ones are reused.
Audio::Handle SdlAudio::Store(Entry entry) {
    auto slot = std::find_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.live; });
    if (slot != entries_.end()) {
        *slot = std::move(entry);
        return static_cast<Handle>(slot - entries_.begin());
    }
    entries_.push_back(std::move(entry));
    return static_cast<Handle>(entries_.size() - 1);
}

Audio::Handle SdlAudio::Load(const std::string& file, bool stream) {
    std::error_code ec;
    // Checked even without a device, so missing files are still reported when the sound is off.
    if (!std::filesystem::is_regular_file(Path(file), ec)) {
        Missing(file);
        return -1;
    }
    Entry entry;
    entry.file = file;
    entry.stream = stream;
    entry.live = true;
    if (open_) {
        // A stream opens only its header; decoding happens while it plays.
        const std::string path = Path(file);
        if (stream) {
            entry.music = Mix_LoadMUS(path.c_str());
        } else {
            entry.chunk = Mix_LoadWAV(path.c_str());
        }
        if (!entry.chunk && !entry.music) {
            Missing(file + " (" + Mix_GetError() + ")");
            return -1;
        }
    }
    return Store(std::move(entry));
}

Audio::Handle SdlAudio::LoadSound(const std::string& file) { return Load(file, false); }

Audio::Handle SdlAudio::LoadStream(const std::string& file) { return Load(file, true); }

void SdlAudio::Dispose(Handle handle) {
    Entry* e = Get(handle);
    if (!e) return;
    // Releasing a stream ends it wherever it plays; freeing a chunk halts its channels.
    for (int ch = 1; ch <= channels_; ++ch) {
        // handleOn_ outlives the playing, hence the IsActive test. A stream may be running from
        // its cached whole chunk, which is not freed here, so it has to be stopped by hand.
        // Clearing the handle keeps a later sound in the same slot from matching.
        if (handleOn_[static_cast<size_t>(ch)] == handle) {
            if (e->stream && IsActive(ch)) Stop(ch);
            handleOn_[static_cast<size_t>(ch)] = -1;
        }
    }
    if (e->chunk) Mix_FreeChunk(e->chunk);
    if (e->music) Mix_FreeMusic(e->music);
    *e = Entry{};
}

// Cached by file name, so handles of the same file share one chunk, freed only in the destructor.
// A failed decode is not cached and is tried again.
Mix_Chunk* SdlAudio::WholeStream(const std::string& file) {
    if (auto it = wholeStreams_.find(file); it != wholeStreams_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(Path(file).c_str());
    if (!chunk) {
        Missing(file + " (" + Mix_GetError() + ")");
        return nullptr;
    }
    wholeStreams_.emplace(file, chunk);
    return chunk;
}

// Returns the game channel it plays on, or 0 on failure. Channel 0 asks for any free one; negative
// loops repeat for ever.
int SdlAudio::Play(Handle handle, int channel, int loops) {
    Entry* e = Get(handle);
    if (!e || !open_ || channel < 0 || channel > channels_) return 0;
    const int mixLoops = loops < 0 ? -1 : loops;
    if (channel == kMusicChannel && e->stream && e->music) {
        // A chunk may be running on the mixer's side of channel 2; it must end, or both would
        // sound.
        Mix_HaltChannel(kMusicChannel - 1);
        Mix_VolumeMusic(MixVolume(volume_[kMusicChannel]));
        // Mix_PlayMusic counts plays, not repeats: 0 and 1 both play once.
        if (Mix_PlayMusic(e->music, mixLoops < 0 ? -1 : mixLoops + 1) != 0) return 0;
        musicOnChannel_ = true;
    } else {
        Mix_Chunk* chunk = e->stream ? WholeStream(e->file) : e->chunk;
        if (!chunk) return 0;
        if (channel == kMusicChannel && musicOnChannel_) {
            Mix_HaltMusic();
            musicOnChannel_ = false;
        }
        // Channel 5 is the mixer's 4; -1 lets the mixer choose among its unreserved channels.
        int got = Mix_PlayChannel(channel == 0 ? -1 : channel - 1, chunk, mixLoops);
        // The motor's channel is kept for the motor, but while none runs it is the last free one.
        if (got < 0 && channel == 0 && !Mix_Playing(kMotorChannel - 1))
            got = Mix_PlayChannel(kMotorChannel - 1, chunk, mixLoops);
        if (got < 0) return 0;
        // Known only now when the mixer chose: its 3 is the game's 4, whose stored volume is then
        // applied.
        channel = got + 1;
        Mix_Volume(got, MixVolume(volume_[static_cast<size_t>(channel)]));
    }
    fileOn_[static_cast<size_t>(channel)] = e->file;
    handleOn_[static_cast<size_t>(channel)] = handle;
    return channel;
}

// The channel's file and handle stay recorded after a stop.
void SdlAudio::Stop(int channel) {
    if (!open_ || !Valid(channel)) return;
    if (MusicOn(channel)) {
        Mix_HaltMusic();
        musicOnChannel_ = false;
    } else {
        Mix_HaltChannel(channel - 1);
    }
}

void SdlAudio::Pause(int channel) {
    if (!open_ || !Valid(channel)) return;
    if (MusicOn(channel)) {
        Mix_PauseMusic();
    } else {
        Mix_Pause(channel - 1);
    }
}

void SdlAudio::Resume(int channel) {
    if (!open_ || !Valid(channel)) return;
    if (MusicOn(channel)) {
        Mix_ResumeMusic();
    } else {
        Mix_Resume(channel - 1);
    }
}

void SdlAudio::SetVolume(int channel, float volume) {
    if (!Valid(channel)) return;
    volume_[static_cast<size_t>(channel)] = std::clamp(volume, 0.0f, 1.0f);
    if (!open_) return;
    // Channel 2 sets both volumes, since either a chunk or the music may play there next.
    Mix_Volume(channel - 1, MixVolume(volume));
    if (channel == kMusicChannel) Mix_VolumeMusic(MixVolume(volume));
}

// A paused channel still counts as active.
bool SdlAudio::IsActive(int channel) const {
    if (!open_ || !Valid(channel)) return false;
    if (MusicOn(channel)) return Mix_PlayingMusic() != 0;
    return Mix_Playing(channel - 1) != 0;
}

bool SdlAudio::IsPaused(int channel) const {
    if (!open_ || !Valid(channel)) return false;
    if (MusicOn(channel)) return Mix_PlayingMusic() != 0 && Mix_PausedMusic() != 0;
    // The mixer can report a channel halted while paused as still paused, so it must also be
    // playing.
    return Mix_Playing(channel - 1) != 0 && Mix_Paused(channel - 1) != 0;
}

// The last file started there, even after it ended; empty if none was or the channel is out of
// range.
std::string SdlAudio::FileOn(int channel) const {
    return Valid(channel) ? fileOn_[static_cast<size_t>(channel)] : std::string();
}

int SdlAudio::ChannelCount() const { return channels_; }

}  // namespace bm
