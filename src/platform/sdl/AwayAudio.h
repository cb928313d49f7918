#pragma once
// The game's audio while the player is away: nothing sounds. Every channel that plays when the
// player leaves is held, music started meanwhile starts held, effects are not played; coming back
// lets the held channels go on. A channel the game itself pauses or stops meanwhile stays so.

#include <set>
#include <string>

#include "platform/Services.h"

namespace bm {

class AwayAudio : public Audio {
  public:
    explicit AwayAudio(Audio& inner) : inner_(inner) {}

    void SetAway(bool away);
    bool Away() const { return away_; }

    Handle LoadSound(const std::string& file) override { return inner_.LoadSound(file); }
    Handle LoadStream(const std::string& file) override { return inner_.LoadStream(file); }
    void Dispose(Handle handle) override { inner_.Dispose(handle); }
    int Play(Handle handle, int channel, int loops) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override { inner_.SetVolume(channel, volume); }
    bool IsActive(int channel) const override { return inner_.IsActive(channel); }
    bool IsPaused(int channel) const override { return inner_.IsPaused(channel); }
    std::string FileOn(int channel) const override { return inner_.FileOn(channel); }
    int ChannelCount() const override { return inner_.ChannelCount(); }
    void OnTick(int64_t nowMs) override { inner_.OnTick(nowMs); }

  private:
    Audio& inner_;
    bool away_ = false;
    std::set<int> held_;
};

}  // namespace bm
