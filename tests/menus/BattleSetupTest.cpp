/*
 * Checks the weapon screen shown before a battle at two levels. The plain tests call the
 * battlesetup functions directly and compare the strings and lists they return. The fixture tests
 * prepare the profile, enter the scene, tap buttons by name, and then read back the drawn texts
 * and images, the sounds, the profile and the saved fields. Order matters there: the profile is
 * prepared before the scene is entered, and taking the played sounds empties their log, so each
 * count covers only what happened since the last take.
 */
#include <string>
#include <vector>

#include "audio/AudioSystem.h"
#include "menus/BattleSetup.h"
#include "menus/LevelSelectionFixture.h"

namespace bm::testing {
namespace {

// One weapon at one level with its three panel lines. The third line depends on the weapon:
// fatigue for 1 to 4, fuel use for 5, splash for 6 and 7.
struct StatCase {
    int weapon, level;
    const char* levelLine;
    const char* damage;
    const char* third;
};

// Damage in these rows is a base plus a fixed gain per level: the shotgun has 120 + 12 per level,
// so level 3 gives 156 and level 99 gives 1308. Splash grows far more slowly; shotgun levels 3 and
// 4 sit on either side of the step from 12 to 13.
TEST(BattleSetupRules, WeaponLinesForEveryKindAndLevel) {
    const std::vector<StatCase> cases = {
        {1, 1, "LVL: 1 KNIFE", "DAMAGE   : 21 pts.", "FATIGUE   : 0 pts."},
        {1, 99, "LVL: 99 KNIFE", "DAMAGE   : 119 pts.", "FATIGUE   : 0 pts."},
        {2, 3, "LVL: 3 HATCHET", "DAMAGE   : 36 pts.", "FATIGUE   : 0 pts."},
        {3, 1, "LVL: 1 MACHETTE", "DAMAGE   : 43 pts.", "FATIGUE   : 0 pts."},
        {4, 2, "LVL: 2 AXE", "DAMAGE   : 58 pts.", "FATIGUE   : 0 pts."},
        {5, 0, "LVL: 0 CHAINSAW", "DAMAGE   : 60 pts.", "FUEL USE : 10 pts."},
        {5, 1, "LVL: 1 CHAINSAW", "DAMAGE   : 65 pts.", "FUEL USE : 9.8 pts."},
        {5, 5, "LVL: 5 CHAINSAW", "DAMAGE   : 85 pts.", "FUEL USE : 9 pts."},
        {5, 10, "LVL: 10 CHAINSAW", "DAMAGE   : 110 pts.", "FUEL USE : 8.1 pts."},
        {6, 1, "LVL: 1 SHOTGUN", "DAMAGE   : 132 pts.", "SPLASH    : 12 pts."},
        {6, 3, "LVL: 3 SHOTGUN", "DAMAGE   : 156 pts.", "SPLASH    : 12 pts."},
        {6, 4, "LVL: 4 SHOTGUN", "DAMAGE   : 168 pts.", "SPLASH    : 13 pts."},
        {6, 99, "LVL: 99 SHOTGUN", "DAMAGE   : 1308 pts.", "SPLASH    : 24 pts."},
        {7, 1, "LVL: 1 RIFLE", "DAMAGE   : 198 pts.", "SPLASH    : 6 pts."},
        {7, 12, "LVL: 12 RIFLE", "DAMAGE   : 396 pts.", "SPLASH    : 7 pts."},
    };
    for (const auto& c : cases) {
        const auto lines = battlesetup::WeaponPanelLines(c.weapon, c.level);
        EXPECT_EQ(lines.level, c.levelLine) << c.weapon << " at " << c.level;
        EXPECT_EQ(lines.damage, c.damage) << c.weapon << " at " << c.level;
        EXPECT_EQ(lines.third, c.third) << c.weapon << " at " << c.level;
    }
}

TEST(BattleSetupRules, FuelUseHasAtMostOneDecimal) {
    // floor(1000 * 0.1 * 0.98^L) tenths.
    const std::vector<std::pair<int, std::string>> cases = {{0, "10"}, {1, "9.8"},  {2, "9.6"},
                                                            {5, "9"},  {20, "6.6"}, {99, "1.3"}};
    // Level 20 gives 66.76 tenths, cut down to 66 and shown as 6.6, where rounding would give 6.7.
    // Level 5 gives 90 whole tenths and is shown as 9, without a trailing zero.
    for (const auto& [level, text] : cases) EXPECT_EQ(battlesetup::FuelUse(level), text) << level;
}

// Position i in the list of levels stands for weapon i + 1, so levels at positions 0, 2 and 5 give
// weapons 1, 3 and 6, in rising order. The knife gets no special treatment: with level 0 it is
// left out too.
TEST(BattleSetupRules, OwnedWeaponsAreThoseWithALevel) {
    EXPECT_EQ(battlesetup::OwnedWeapons({1, 0, 0, 0, 0, 0, 0}), (std::vector<int>{1}));
    EXPECT_EQ(battlesetup::OwnedWeapons({1, 0, 4, 0, 0, 2, 0}), (std::vector<int>{1, 3, 6}));
    EXPECT_EQ(battlesetup::OwnedWeapons({0, 0, 0, 0, 1, 0, 9}), (std::vector<int>{5, 7}));
}

class BattleSetupTest : public CampaignTest {
  protected:
    // Picks the panel's lines out of all the texts on screen by how they begin, and keeps their
    // order. Tests rely on that order: the level line is at 0 and the damage line at 1.
    std::vector<std::string> WeaponLines() {
        const auto texts = Texts();
        std::vector<std::string> lines;
        for (const auto& text : texts)
            if (text.rfind("LVL: ", 0) == 0 || text.rfind("DAMAGE", 0) == 0 ||
                text.rfind("FATIGUE", 0) == 0 || text.rfind("FUEL USE", 0) == 0 ||
                text.rfind("SPLASH", 0) == 0)
                lines.push_back(text);
        return lines;
    }
    /// Which weapon preview frame shows, by the file names the screen is drawn with.
    int PreviewShown() {
        // Ordered by weapon number, since the loop below looks up weapon n at n - 1.
        static const char* kFiles[7] = {
            "SetupGraphics/KnifePreview.png",    "SetupGraphics/HachetPreview.png",
            "SetupGraphics/MachettePreview.png", "SetupGraphics/AxePreview.png",
            "SetupGraphics/ChainsawPreview.png", "SetupGraphics/ShotgunPreview.png",
            "SetupGraphics/RifelPreview.png",
        };
        // Stays 0 when no preview shows, which matches no weapon number and so fails the
        // comparisons.
        int shown = 0;
        for (int weapon = 1; weapon <= 7; ++weapon) {
            if (!Shows(kFiles[weapon - 1])) continue;
            if (shown != 0) return -1;  // two previews at once
            shown = weapon;
        }
        return shown;
    }
    // Sets all seven levels, the first entry being weapon 1. The list must have seven entries, as
    // the index is not checked. A level of 0 means not owned.
    void Own(const std::vector<int>& levels) {
        for (int weapon = 1; weapon <= 7; ++weapon)
            profile().SetWeaponsLevelArray(weapon, levels[weapon - 1]);
    }
};

TEST_F(BattleSetupTest, FreshProfile) {
    Enter("BattleSetup");
    EXPECT_EQ(profile().GetCurrentScreen(), "SetUp");
    EXPECT_EQ(WeaponLines(),
              (std::vector<std::string>{"LVL: 1 KNIFE", "DAMAGE   : 21 pts.", "FATIGUE   : 0 pts."}));
    EXPECT_EQ(PreviewShown(), 1);
    for (const char* text : {"x1", "x0", "100/100", "20/20"})
        EXPECT_TRUE(ShowsText(text)) << text << TextsJoined();
    const auto texts = Texts();
    // ShowsText is satisfied by a single match, so the texts that must appear twice are counted.
    EXPECT_EQ(Count(texts, "x0"), 2);
    EXPECT_EQ(Count(texts, "100/100"), 2);

    // Both arrows, both refills and the health row refuse.
    const auto before = SavedGameData();
    // There is nowhere to go with one weapon, and the gauges are full. A refused tap still sounds
    // as a press, followed by the error sound in place of the click.
    for (const char* button :
         {"PreviousWeaponButton", "NextWeaponButton", "FuelButton", "AmmoButton", "HealthButton"}) {
        TapNamed(button);
        const auto played = TakePlayed();
        EXPECT_EQ(Count(played, kPressed), 1) << button;
        EXPECT_EQ(Count(played, kError), 1) << button;
        EXPECT_EQ(Count(played, kClick), 0) << button;
    }
    // Compares the whole save, so a refused tap may not change any field of it.
    EXPECT_EQ(SavedGameData(), before);
    EXPECT_EQ(profile().GetSelectedWeapon(), 1);
}

TEST_F(BattleSetupTest, ArrowsWalkTheOwnedWeaponsAndSaveEachChoice) {
    // Owns weapons 1, 3 and 6, so the arrows must jump over the gaps between them.
    Own({1, 0, 4, 0, 0, 2, 0});
    profile().SetSelectedWeapon(6);
    Enter("BattleSetup");
    EXPECT_EQ(WeaponLines(),
              (std::vector<std::string>{"LVL: 2 SHOTGUN", "DAMAGE   : 144 pts.", "SPLASH    : 12 pts."}));
    EXPECT_EQ(PreviewShown(), 6);

    struct Step {
        const char* button;
        int weapon;
        const char* levelLine;
    };
    const std::vector<Step> steps = {
        {"NextWeaponButton", 1, "LVL: 1 KNIFE"},        // wraps from the last to the first
        {"PreviousWeaponButton", 6, "LVL: 2 SHOTGUN"},  // and back
        {"PreviousWeaponButton", 3, "LVL: 4 MACHETTE"}, {"PreviousWeaponButton", 1, "LVL: 1 KNIFE"},
        {"NextWeaponButton", 3, "LVL: 4 MACHETTE"},
    };
    // The steps build on each other: each starts from the weapon the one before has chosen.
    for (const auto& step : steps) {
        TapNamed(step.button);
        EXPECT_EQ(profile().GetSelectedWeapon(), step.weapon) << step.button;
        // Field 16 of the save holds the chosen weapon. It is checked after every tap, so the
        // choice may not wait until the screen is left.
        EXPECT_EQ(SavedAt(16), step.weapon) << step.button;
        EXPECT_EQ(PreviewShown(), step.weapon) << step.button;
        const auto lines = WeaponLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], step.levelLine);
        EXPECT_EQ(Count(TakePlayed(), kClick), 1) << step.button;
    }
    // The last step ended on the machette at level 4: 40 + 3 x 4 = 52.
    EXPECT_EQ(WeaponLines()[1], "DAMAGE   : 52 pts.");
}

TEST_F(BattleSetupTest, UnownedChainsawIsSkippedAndOwnedOneShowsItsFuelUse) {
    Own({1, 0, 0, 0, 0, 0, 0});
    Enter("BattleSetup");
    TapNamed("NextWeaponButton");
    EXPECT_EQ(Count(TakePlayed(), kError), 1);
    EXPECT_EQ(profile().GetSelectedWeapon(), 1);

    // The knife is still selected, so one tap must pass over weapons 2 to 4 and land on the
    // chainsaw.
    Own({1, 0, 0, 0, 1, 0, 0});
    Enter("BattleSetup");
    TapNamed("NextWeaponButton");
    EXPECT_EQ(WeaponLines(),
              (std::vector<std::string>{"LVL: 1 CHAINSAW", "DAMAGE   : 65 pts.", "FUEL USE : 9.8 pts."}));
    EXPECT_EQ(PreviewShown(), 5);
}

TEST_F(BattleSetupTest, RifleAndShotgunLinesOnScreen) {
    Own({1, 0, 0, 0, 0, 99, 1});
    profile().SetSelectedWeapon(7);
    Enter("BattleSetup");
    EXPECT_EQ(WeaponLines(),
              (std::vector<std::string>{"LVL: 1 RIFLE", "DAMAGE   : 198 pts.", "SPLASH    : 6 pts."}));
    TapNamed("PreviousWeaponButton");
    // Comparing the full list also shows that the rifle's three lines are gone after the switch.
    EXPECT_EQ(WeaponLines(),
              (std::vector<std::string>{"LVL: 99 SHOTGUN", "DAMAGE   : 1308 pts.", "SPLASH    : 24 pts."}));
}

TEST_F(BattleSetupTest, AWeaponInHandThatIsNotOwnedGivesWayToTheFirstOwned) {
    Own({1, 0, 0, 0, 0, 3, 0});
    profile().SetSelectedWeapon(4);  // only a hand-edited save gets here
    Enter("BattleSetup");
    // The choice is corrected and saved on entering, before any tap. It falls to the first owned
    // weapon, not to the next one after 4, which would be the shotgun.
    EXPECT_EQ(profile().GetSelectedWeapon(), 1);
    EXPECT_EQ(SavedAt(16), 1);
    EXPECT_EQ(WeaponLines()[0], "LVL: 1 KNIFE");
    TapNamed("NextWeaponButton");
    EXPECT_EQ(WeaponLines()[0], "LVL: 3 SHOTGUN");
}

TEST_F(BattleSetupTest, ReloadFillsTheMagazineFromOnePack) {
    profile().SetRemainingPlayerAmmo(7);
    profile().SetPlayerAmmo(3);
    Enter("BattleSetup");
    EXPECT_TRUE(ShowsText("7/20"));
    EXPECT_TRUE(ShowsText("x3"));
    // The pack fills the magazine up to 20 and the 7 rounds already in it are not added on top.
    // One whole pack is spent, whatever was missing.
    TapNamed("AmmoButton");
    EXPECT_TRUE(ShowsText("20/20")) << TextsJoined();
    EXPECT_TRUE(ShowsText("x2"));
    EXPECT_EQ(profile().GetPlayerAmmo(), 2);
    EXPECT_EQ(profile().GetRemainingPlayerAmmo(), 20);
    // Field 7 of the save holds the packs and field 15 the rounds in the magazine.
    EXPECT_EQ(SavedAt(7), 2);
    EXPECT_EQ(SavedAt(15), 20);
    EXPECT_EQ(Count(TakePlayed(), kClick), 1);

    // Packs are left, but the magazine is full, so the tap is refused and no pack is lost.
    TapNamed("AmmoButton");
    EXPECT_EQ(Count(TakePlayed(), kError), 1);
    EXPECT_TRUE(ShowsText("x2"));
    EXPECT_EQ(profile().GetPlayerAmmo(), 2);
}

// A full tank refuses the can and keeps both. At 40 the same tap fills the tank to 100 and uses
// one can, whatever the missing amount.
TEST_F(BattleSetupTest, RefuelNeedsACanAndARoomyTank) {
    profile().SetPlayerFuel(2);
    profile().SetRemainingPlayerFuel(100);
    Enter("BattleSetup");
    TapNamed("FuelButton");
    EXPECT_EQ(Count(TakePlayed(), kError), 1);
    EXPECT_EQ(profile().GetPlayerFuel(), 2);
    EXPECT_TRUE(ShowsText("x2"));

    profile().SetRemainingPlayerFuel(40);
    Enter("BattleSetup");
    EXPECT_TRUE(ShowsText("40/100"));
    TapNamed("FuelButton");
    EXPECT_TRUE(ShowsText("100/100"));
    EXPECT_TRUE(ShowsText("x1"));
    // Field 8 of the save holds the cans and field 14 the fuel in the tank.
    EXPECT_EQ(SavedAt(8), 1);
    EXPECT_EQ(SavedAt(14), 100);
    EXPECT_EQ(Count(TakePlayed(), kClick), 1);
}

TEST_F(BattleSetupTest, MenuMusicStartsOnlyWhenOnAndNotPlaying) {
    Audio& audio = rt().GetAudio();
    // The main menu already plays it: the setup leaves it running.
    ASSERT_TRUE(audio.IsActive(AudioSystem::kMenuChannel));
    // An active channel alone would not reveal a restart, so the stream itself is compared before
    // and after.
    const auto stream = game().audio.MenuStream();
    Enter("BattleSetup");
    EXPECT_EQ(game().audio.MenuStream(), stream);
    EXPECT_TRUE(audio.IsActive(AudioSystem::kMenuChannel));

    // Stopped by hand first, so that the silent channel below shows that entering did not start
    // it.
    game().audio.StopMenuMusic();
    profile().SetMusicOn(false);
    Enter("BattleSetup");
    EXPECT_FALSE(audio.IsActive(AudioSystem::kMenuChannel));

    profile().SetMusicOn(true);
    Enter("BattleSetup");
    EXPECT_TRUE(audio.IsActive(AudioSystem::kMenuChannel));
    EXPECT_EQ(audio.FileOn(AudioSystem::kMenuChannel), "Sound/MainMenu.mp3");
}

TEST_F(BattleSetupTest, ButtonsLeadToTheirScenes) {
    struct Way {
        const char* button;
        const char* scene;
        const char* sound;
        const char* transition;
    };
    for (const Way& way : {Way{"PlayButton", "ComicPanel", kFade, "OverFromRight"},
                           Way{"ShopButton", "Shop", kSlide, "OverFromRight"},
                           Way{"BackButton", "LevelSelection", kFade, "CrossFade"}}) {
        // Enters afresh for each button, since the tap before has led to another scene.
        Enter("BattleSetup");
        TapNamed(way.button);
        const auto played = TakePlayed();
        EXPECT_EQ(Count(played, kPressed), 1) << way.button;
        EXPECT_EQ(Count(played, way.sound), 1) << way.button;
        // Has to be read before Settle, which lets the transition finish; only then is the new
        // scene the current one.
        EXPECT_EQ(RunningTransition(), way.transition) << way.button;
        Settle();
        EXPECT_EQ(rt().CurrentSceneName(), way.scene) << way.button;
    }
}

}  // namespace
}  // namespace bm::testing
