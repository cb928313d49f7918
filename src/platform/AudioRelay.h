#pragma once
// An Audio that passes every call on to another: a base for wrappers that change or watch a few
// calls (the window's away hold, the tests' recorders) and leave the rest as they are.

#include <string>

#include "platform/Services.h"

namespace bm {

class AudioRelay : public Audio {
  public:
    explicit AudioRelay(Audio& inner) : inner_(inner) {}

    Handle LoadSound(const std::string& file) override { return inner_.LoadSound(file); }
    Handle LoadStream(const std::string& file) override { return inner_.LoadStream(file); }
    void Dispose(Handle handle) override { inner_.Dispose(handle); }
    int Play(Handle handle, int channel, int loops) override { return inner_.Play(handle, channel, loops); }
    void Stop(int channel) override { inner_.Stop(channel); }
    void Pause(int channel) override { inner_.Pause(channel); }
    void Resume(int channel) override { inner_.Resume(channel); }
    void SetVolume(int channel, float volume) override { inner_.SetVolume(channel, volume); }
    bool IsActive(int channel) const override { return inner_.IsActive(channel); }
    bool IsPaused(int channel) const override { return inner_.IsPaused(channel); }
    std::string FileOn(int channel) const override { return inner_.FileOn(channel); }
    int ChannelCount() const override { return inner_.ChannelCount(); }
    void OnTick(int64_t nowMs) override { inner_.OnTick(nowMs); }

  protected:
    Audio& inner_;
};

}  // namespace bm
