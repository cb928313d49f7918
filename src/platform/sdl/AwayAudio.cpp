/*
 * Keeps a set of the channels that are silent only because the player is gone, so that coming back
 * wakes those and no others. SetAway fills and empties the set; the other calls go through to the
 * inner audio and keep it in step with what the game asks meanwhile.
 */
#include "platform/sdl/AwayAudio.h"

namespace bm {

void AwayAudio::SetAway(bool away) {
    if (away == away_) return;
    away_ = away;
    if (away) {
        for (int channel = 1; channel <= inner_.ChannelCount(); ++channel) {
            // A channel the game had already paused stays out of held_, or coming back would
            // resume it.
            if (!inner_.IsActive(channel) || inner_.IsPaused(channel)) continue;
            inner_.Pause(channel);
            held_.insert(channel);
        }
        return;
    }
    for (int channel : held_) {
        if (inner_.IsActive(channel) && inner_.IsPaused(channel)) inner_.Resume(channel);
    }
    held_.clear();
}

int AwayAudio::Play(Handle handle, int channel, int loops) {
    // An effect now would be heard by nobody, or late.
    if (away_ && channel == 0) return 0;
    const int used = inner_.Play(handle, channel, loops);
    if (away_ && used != 0) {
        inner_.Pause(used);
        held_.insert(used);
    }
    return used;
}

void AwayAudio::Stop(int channel) {
    held_.erase(channel);
    inner_.Stop(channel);
}

void AwayAudio::Pause(int channel) {
    held_.erase(channel);
    inner_.Pause(channel);
}

void AwayAudio::Resume(int channel) {
    if (away_) {
        // While away a resume is only noted; SetAway(false) carries it out.
        if (inner_.IsActive(channel) && inner_.IsPaused(channel)) held_.insert(channel);
        return;
    }
    inner_.Resume(channel);
}

}  // namespace bm
