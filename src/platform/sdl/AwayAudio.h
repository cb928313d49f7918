#pragma once
// The game's audio while the player is away: nothing sounds. Every channel that plays when the
// player leaves is held, music started meanwhile starts held, effects are not played; coming back
// lets the held channels go on. A channel the game itself pauses or stops meanwhile stays so.

#include <set>
#include <string>

#include "platform/AudioRelay.h"

namespace bm {

class AwayAudio : public AudioRelay {
  public:
    explicit AwayAudio(Audio& inner) : AudioRelay(inner) {}

    void SetAway(bool away);
    bool Away() const { return away_; }

    int Play(Handle handle, int channel, int loops) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;

  private:
    bool away_ = false;
    std::set<int> held_;
};

}  // namespace bm
