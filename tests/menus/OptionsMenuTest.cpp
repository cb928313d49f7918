// The options screen's toggles: each flip is stored, saved and takes effect at once.
#include "LevelSelectionFixture.h"
#include "audio/AudioSystem.h"
#include "widgets/movieclip.h"

namespace bm::testing {
namespace {

// Drives the options screen with simulated touches and compares what a toggle shows with the
// profile's switch and, where saving matters, with the settings text in the backend's files. Frame
// 1 stands for on and frame 3 for off, and a held toggle shows the frame after its resting one.
// Switches are seeded before Enter when a test needs known values. Toggles are found by name on
// the entered screen, so Enter has to come before Toggle, Centre or TapNamed.
class OptionsTest : public CampaignTest {
  protected:
    // The cast is unchecked, so the name must belong to an Anim on the current screen.
    movieclip::Anim& Toggle(const std::string& name) { return static_cast<movieclip::Anim&>(*Named(name)); }
    void Centre(const std::string& name, float& x, float& y) { CentreOf(*Named(name), x, y); }
    // A file that cannot be read counts as empty text, so before-and-after comparisons also work
    // when nothing has been saved yet.
    std::string SettingsFile() { return backend().files.Read(varibles::kSettingsFile).value_or(""); }
    // The music switch is the first word in the file. With no space or newline, find_first_of
    // gives npos and substr returns the whole text.
    std::string FirstWord() {
        const std::string file = SettingsFile();
        return file.substr(0, file.find_first_of(" \n"));
    }
};

TEST_F(OptionsTest, TogglesShowTheStoredSwitches) {
    // Neighbouring switches get opposite values, so a toggle wired to the next one's switch would
    // show the wrong frame.
    profile().SetMusicOn(true);
    profile().SetSoundOn(false);
    profile().SetVibrationOn(true);
    profile().SetBloodOn(false);
    Enter("OptionsMenu");
    EXPECT_EQ(Toggle("MusicToggle").CurrentFrame(), 1);
    EXPECT_EQ(Toggle("SoundToggle").CurrentFrame(), 3);
    EXPECT_EQ(Toggle("VibrationToggle").CurrentFrame(), 1);
    EXPECT_EQ(Toggle("BloodToggle").CurrentFrame(), 3);
    // Stacked top to bottom in this order.
    EXPECT_LT(Toggle("MusicToggle").y, Toggle("SoundToggle").y);
    EXPECT_LT(Toggle("SoundToggle").y, Toggle("VibrationToggle").y);
    EXPECT_LT(Toggle("VibrationToggle").y, Toggle("BloodToggle").y);
}

TEST_F(OptionsTest, TurningMusicOffStopsTheMenuMusicAndSaves) {
    Enter("OptionsMenu");
    game().audio.PlayMenuMusic();
    ASSERT_TRUE(rt().GetAudio().IsActive(1));
    // Drops the sounds recorded so far, so the counts below cover the tap alone.
    TakePlayed();
    TapNamed("MusicToggle");
    EXPECT_FALSE(rt().GetAudio().IsActive(1));
    EXPECT_EQ(Toggle("MusicToggle").CurrentFrame(), 3);
    EXPECT_FALSE(profile().GetMusicOn());
    EXPECT_EQ(FirstWord(), "false") << SettingsFile();
    const auto played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 1);
    EXPECT_EQ(Count(played, kClick), 1);

    TapNamed("MusicToggle");
    // The test does not call PlayMenuMusic again: the toggle itself has to restart the music.
    EXPECT_TRUE(rt().GetAudio().IsActive(1));
    EXPECT_EQ(Toggle("MusicToggle").CurrentFrame(), 1);
    EXPECT_EQ(FirstWord(), "true");
}

TEST_F(OptionsTest, PressedFrameWhileHeldAndSlidingOffAbandonsTheTouch) {
    Enter("OptionsMenu");
    float x = 0, y = 0;
    Centre("BloodToggle", x, y);
    const std::string before = SettingsFile();
    Touch(TouchPhase::Began, x, y);
    EXPECT_EQ(Toggle("BloodToggle").CurrentFrame(), 2);
    // Sliding 150 to the left leaves the toggle, which falls back to its resting frame while the
    // finger is still down.
    Touch(TouchPhase::Moved, x - 150, y);
    EXPECT_EQ(Toggle("BloodToggle").CurrentFrame(), 1);
    // Coming back before lifting must not revive the abandoned touch, so the release over the
    // toggle flips nothing.
    Touch(TouchPhase::Moved, x, y);
    Touch(TouchPhase::Ended, x, y);
    Tick();
    EXPECT_EQ(Toggle("BloodToggle").CurrentFrame(), 1);
    EXPECT_TRUE(profile().GetBloodOn());
    EXPECT_EQ(SettingsFile(), before);
}

TEST_F(OptionsTest, CancelledTouchChangesNothing) {
    Enter("OptionsMenu");
    float x = 0, y = 0;
    Centre("VibrationToggle", x, y);
    const bool before = profile().GetVibrationOn();
    const int resting = Toggle("VibrationToggle").CurrentFrame();
    Touch(TouchPhase::Began, x, y);
    // Relative to the resting frame, so the check holds for either stored value: 1 goes to 2, 3
    // goes to 4.
    EXPECT_EQ(Toggle("VibrationToggle").CurrentFrame(), resting + 1);
    Touch(TouchPhase::Cancelled, x, y);
    Tick();
    EXPECT_EQ(Toggle("VibrationToggle").CurrentFrame(), resting);
    EXPECT_EQ(profile().GetVibrationOn(), before);
}

TEST_F(OptionsTest, SoundOffIsSilentAndSoundOnIsConfirmedByTheClick) {
    Enter("OptionsMenu");
    TapNamed("SoundToggle");
    EXPECT_FALSE(profile().GetSoundOn());
    auto played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 1);  // pressed while sound was still on
    // The click comes after the switch is stored, so it is already muted here. On the next tap the
    // order works the other way: the press is silent and the click is heard.
    EXPECT_EQ(Count(played, kClick), 0);
    TapNamed("SoundToggle");
    played = TakePlayed();
    EXPECT_EQ(Count(played, kPressed), 0);
    EXPECT_EQ(Count(played, kClick), 1);
    EXPECT_TRUE(profile().GetSoundOn());
}

TEST_F(OptionsTest, TwoFlipsLeaveTheSwitchAsItWas) {
    Enter("OptionsMenu");
    const std::string before = SettingsFile();
    const bool was = profile().GetVibrationOn();
    TapNamed("VibrationToggle");
    // Proves that the first flip reached the file; without it, a toggle that never saved would
    // pass the final comparison.
    EXPECT_NE(SettingsFile(), before);
    EXPECT_EQ(profile().GetVibrationOn(), !was);
    TapNamed("VibrationToggle");
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_EQ(profile().GetVibrationOn(), was);
}

TEST_F(OptionsTest, BackCrossFadesToTheMainMenu) {
    Enter("OptionsMenu");
    TapNamed("BackButton");
    EXPECT_TRUE(rt().IsTransitioning());
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), "mainmenu");
}

}  // namespace
}  // namespace bm::testing
