// The headless audio's record of played files stays bounded however long a run goes, and always
// keeps the newest entries.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/Headless.h"

namespace bm {
namespace {

TEST(HeadlessAudioRecord, StaysBoundedOverAHundredThousandEffects) {
    HeadlessAudio audio;
    constexpr int kPlays = 100000;
    std::vector<Audio::Handle> clips;
    for (int k = 0; k < 50; ++k)
        clips.push_back(audio.LoadSound("Sound/effect" + std::to_string(k) + ".wav"));
    for (int i = 0; i < kPlays; ++i) ASSERT_EQ(audio.Play(clips[static_cast<size_t>(i % 50)], 3, 0), 3);
    // A thousand battles play about this many effects; memory must not grow with them.
    EXPECT_LE(audio.AllPlayed().size(), 10000u);
    ASSERT_FALSE(audio.AllPlayed().empty());
    EXPECT_EQ(audio.AllPlayed().back(), "Sound/effect" + std::to_string((kPlays - 1) % 50) + ".wav");

    const auto taken = audio.TakePlayed();
    EXPECT_LE(taken.size(), 10000u);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back(), audio.AllPlayed().back());
    EXPECT_TRUE(audio.TakePlayed().empty());
}

TEST(HeadlessAudioRecord, AShortRunKeepsEveryFileInOrder) {
    HeadlessAudio audio;
    const char* files[] = {"Sound/a.wav", "Sound/b.wav", "Sound/a.wav"};
    for (const char* file : files) audio.Play(audio.LoadSound(file), 4, 0);
    EXPECT_EQ(audio.AllPlayed(), (std::vector<std::string>{"Sound/a.wav", "Sound/b.wav", "Sound/a.wav"}));
    EXPECT_EQ(audio.TakePlayed(), (std::vector<std::string>{"Sound/a.wav", "Sound/b.wav", "Sound/a.wav"}));
}

}  // namespace
}  // namespace bm
