// The shop screen as the player uses it: the panel for each item, buying and upgrading with the
// confirmation box, the scrolling strip, and the way back.
#include <algorithm>

#include "CaseName.h"
#include "LevelSelectionFixture.h"
#include "services/GameService.h"
#include "widgets/movieclip.h"

namespace bm::testing {
namespace {

// Plays through the shop with touches and reads the results from the texts on screen, the profile
// and the saved data. A fresh profile has $5000 and a level 1 knife; tests that need other stock
// or cash set it before Enter, so the panel is built from it. Drag brings distant icons into
// reach, TapNamed selects one, Buy asks for the purchase and ConfirmButton completes it. The waits
// after these steps let animations finish before anything is checked.
class ShopTest : public CampaignTest {
  protected:
    Group& Strip() { return static_cast<Group&>(*Named("ShopStrip")); }
    // A name that is not found counts as hidden, so this can be asked about any widget without a
    // prior check.
    bool Visible(const std::string& name) { return Named(name) && Named(name)->IsShown(); }
    /// Drags the strip inside its band from x1 to x2, then lets go and lets it snap.
    void Drag(float x1, float x2, float y = 282) {
        Touch(TouchPhase::Began, x1, y);
        Tick();
        // Five equal steps with a tick after each, so the strip sees a moving finger rather than
        // one jump. The last step lands exactly on x2.
        for (int i = 1; i <= 5; ++i) {
            Touch(TouchPhase::Moved, x1 + (x2 - x1) * i / 5.0f, y);
            Tick();
        }
        Touch(TouchPhase::Ended, x2, y);
        // Long enough for the snap to end, so callers can read the resting offset at once.
        RunMs(400);
    }
    // Presses whichever of the two purchase buttons is showing and waits for the box. It does not
    // confirm: the money is spent only after ConfirmButton, and no box opens when the item is too
    // dear or sold out.
    void Buy() {
        TapNamed(Visible("BuyButton") ? "BuyButton" : "UpgradeButton");
        RunMs(600);
    }
};

TEST_F(ShopTest, FreshProfileShowsTheKnifeReadyForUpgrade) {
    Enter("Shop");
    EXPECT_TRUE(ShowsText("Knife")) << TextsJoined();
    EXPECT_TRUE(ShowsText("CURRENT LVL: 1"));
    EXPECT_TRUE(ShowsText("Cost: $2700"));
    EXPECT_TRUE(ShowsText("$5000"));
    EXPECT_TRUE(Visible("UpgradeButton"));
    EXPECT_FALSE(Visible("BuyButton"));
    EXPECT_TRUE(Visible("DamageFill"));
    EXPECT_TRUE(Visible("StaminaFill"));
    EXPECT_FALSE(Visible("FuelFill"));
    EXPECT_NEAR(Named("DamageFill")->xScale, 0.10, 1e-6);
    EXPECT_NEAR(Named("StaminaFill")->xScale, 0.586, 1e-6);
    EXPECT_FALSE(Visible("ConfirmationBox"));
}

TEST_F(ShopTest, ConfirmingAnUpgradeSpendsSavesAndRefreshesThePanel) {
    Enter("Shop");
    Buy();
    ASSERT_TRUE(Visible("ConfirmationBox"));
    EXPECT_TRUE(ShowsText("$2700"));
    // The box also shows what would be left: 5000 - 2700 = 2300.
    EXPECT_TRUE(ShowsText("$2300"));
    EXPECT_TRUE(ShowsText("Upgrade to LVL: 2"));
    TakePlayed();
    TapNamed("ConfirmButton");
    EXPECT_FALSE(Visible("ConfirmationBox"));
    EXPECT_TRUE(ShowsText("$2300")) << TextsJoined();
    EXPECT_TRUE(ShowsText("CURRENT LVL: 2"));
    EXPECT_TRUE(ShowsText("Cost: $3300"));
    EXPECT_EQ(profile().GetPlayerCash(), 2300);
    EXPECT_EQ(profile().GetWeaponsLevelArray(1), 2);
    // Looks at the saved data as well as the profile, so a purchase kept only in memory fails.
    EXPECT_EQ(SavedAt(9), 2300);
    EXPECT_EQ(Count(TakePlayed(), "Sound/ChaChing.mp3"), 1);
}

TEST_F(ShopTest, TappingConfirmAgainBuysOnlyOnce) {
    Enter("Shop");
    Buy();
    float x = 0, y = 0;
    // The position is taken while the box is open, because the first tap closes it and the later
    // ones must land on the same spot.
    CentreOf(*Named("ConfirmButton"), x, y);
    for (int i = 0; i < 3; ++i) TapAt(x, y);
    EXPECT_EQ(profile().GetPlayerCash(), 2300);
    EXPECT_EQ(profile().GetWeaponsLevelArray(1), 2);
}

TEST_F(ShopTest, CancelKeepsEverythingAndPlaysTheFade) {
    Enter("Shop");
    Buy();
    TakePlayed();
    TapNamed("CancelButton");
    EXPECT_FALSE(Visible("ConfirmationBox"));
    // Opening the box has not touched the cash; only confirming does.
    EXPECT_EQ(profile().GetPlayerCash(), 5000);
    EXPECT_EQ(Count(TakePlayed(), kFade), 1);
}

TEST_F(ShopTest, AWeaponTooDearGivesTheErrorSoundAndNoBox) {
    Enter("Shop");
    TapNamed("Icon2");
    EXPECT_TRUE(ShowsText("Hatchet"));
    EXPECT_TRUE(ShowsText("Available"));
    EXPECT_TRUE(ShowsText("Cost: $7500"));
    // The button stays visible although $7500 is more than the $5000 in hand; the refusal comes
    // when it is pressed.
    EXPECT_TRUE(Visible("BuyButton"));
    TakePlayed();
    Buy();
    EXPECT_FALSE(Visible("ConfirmationBox"));
    EXPECT_EQ(Count(TakePlayed(), kError), 1);
    EXPECT_EQ(profile().GetPlayerCash(), 5000);
}

TEST_F(ShopTest, CashExactlyThePriceMayBeSpentToZero) {
    // Exactly the hatchet's price, so the purchase must be allowed at equality and leave 7500 -
    // 7500 = 0.
    profile().SetPlayerCash(7500);
    Enter("Shop");
    TapNamed("Icon2");
    Buy();
    ASSERT_TRUE(Visible("ConfirmationBox"));
    EXPECT_TRUE(ShowsText("PURCHASE WEAPON"));
    EXPECT_TRUE(ShowsText("$0"));
    TapNamed("ConfirmButton");
    EXPECT_EQ(profile().GetPlayerCash(), 0);
    EXPECT_EQ(profile().GetWeaponsLevelArray(2), 1);
    // Owning the weapon at level 1 turns the purchase button into the upgrade button without
    // leaving the screen.
    EXPECT_TRUE(Visible("UpgradeButton"));
}

TEST_F(ShopTest, SoldOutArmorCanNeverBeBought) {
    profile().SetPlayerArmor(100);
    // Plenty of cash, so the refusal below can only come from the full armor.
    profile().SetPlayerCash(1000000);
    Enter("Shop");
    Drag(400, 300);  // icon 8 comes into reach
    TapNamed("Icon8");
    EXPECT_TRUE(ShowsText("SOLD OUT")) << TextsJoined();
    // Supplies have no damage bar, so the one shown for the knife must be hidden again.
    EXPECT_FALSE(Visible("DamageFill"));
    TakePlayed();
    Buy();
    EXPECT_FALSE(Visible("ConfirmationBox"));
    EXPECT_EQ(Count(TakePlayed(), kError), 1);
    EXPECT_EQ(profile().GetPlayerArmor(), 100);
}

TEST_F(ShopTest, ScoreMultiplierReportsItsAchievementOnEveryPurchase) {
    profile().SetPlayerCash(200000);
    Enter("Shop");
    Drag(450, 50);
    // The strip stops at its far end, although the finger moved 400.
    EXPECT_FLOAT_EQ(Strip().x, -338);
    TapNamed("Icon12");
    EXPECT_TRUE(ShowsText("x 1.0")) << TextsJoined();
    EXPECT_TRUE(ShowsText("Cost: $46440"));
    // Two steps from x 1.0: 46440, then 47330, which leaves 106230 of the 200000.
    for (int round = 0; round < 2; ++round) {
        Buy();
        TapNamed("ConfirmButton");
    }
    EXPECT_TRUE(ShowsText("x 1.2"));
    EXPECT_EQ(profile().GetPlayerScoreMod(), 12);
    EXPECT_EQ(profile().GetPlayerCash(), 200000 - 46440 - 47330);
    const auto& reported = game().service.ReportedThisRun();
    // The same number must be reported twice, so a report that is sent only the first time would
    // fail.
    EXPECT_EQ(std::count(reported.begin(), reported.end(), 1038662LL), 2);
}

// One purchase of a supply. The stock afterwards is spelled out because armor grows by 10 and the
// others by 1.
struct SupplyCase {
    int item;
    int stock;
    int64_t price;
    const char* actionLine;
    int stockAfter;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one ShopTest already has.
class ShopSupplyTest : public ShopTest, public ::testing::WithParamInterface<SupplyCase> {
  protected:
    static int Stock(varibles& p, int item) {
        switch (item) {
            case 8:
                return p.GetPlayerArmor();
            case 9:
                return p.GetPlayerHealthPacks();
            case 10:
                return p.GetPlayerFuel();
            // Stands for item 11. Stock and SetStock must keep the same mapping, or the test would
            // fill one supply and check another.
            default:
                return p.GetPlayerAmmo();
        }
    }
    static void SetStock(varibles& p, int item, int value) {
        switch (item) {
            case 8:
                p.SetPlayerArmor(value);
                break;
            case 9:
                p.SetPlayerHealthPacks(value);
                break;
            case 10:
                p.SetPlayerFuel(value);
                break;
            default:
                p.SetPlayerAmmo(value);
                break;
        }
    }
};

TEST_P(ShopSupplyTest, OnePurchaseRaisesTheStockAndIsSaved) {
    const SupplyCase& c = GetParam();
    SetStock(profile(), c.item, c.stock);
    // Covers the dearest case, armor from 90 to 100 at 9400, and leaves 600.
    profile().SetPlayerCash(10000);
    Enter("Shop");
    Drag(450, 150);  // icons 8 to 11 on screen
    // A drag of -300 snaps to four steps of 68. If the strip rested elsewhere, the tap below could
    // miss its icon, so the test stops here.
    ASSERT_FLOAT_EQ(Strip().x, -272);
    TapNamed("Icon" + std::to_string(c.item));
    EXPECT_TRUE(ShowsText("CURRENT QTY: " + std::to_string(c.stock))) << TextsJoined();
    EXPECT_TRUE(ShowsText("Cost: $" + std::to_string(c.price)));
    Buy();
    ASSERT_TRUE(Visible("ConfirmationBox"));
    EXPECT_TRUE(ShowsText(c.actionLine)) << TextsJoined();
    TapNamed("ConfirmButton");
    EXPECT_EQ(Stock(profile(), c.item), c.stockAfter);
    EXPECT_EQ(profile().GetPlayerCash(), 10000 - c.price);
    EXPECT_TRUE(ShowsText("CURRENT QTY: " + std::to_string(c.stockAfter)));
    // A second profile object filled from storage shows that the purchase was written, not merely
    // held by the first one.
    varibles reread(rt(), game().service);
    reread.LoadGameData();
    EXPECT_EQ(Stock(reread, c.item), c.stockAfter);
    EXPECT_EQ(reread.GetPlayerCash(), 10000 - c.price);
}

INSTANTIATE_TEST_SUITE_P(Supplies, ShopSupplyTest,
                         ::testing::Values(SupplyCase{8, 10, 700, "INCREASE ARMOR BY 10", 20},
                                           SupplyCase{8, 90, 9400, "INCREASE ARMOR BY 10", 100},
                                           SupplyCase{9, 2, 3300, "INCREASE QTY TO 3", 3},
                                           SupplyCase{10, 0, 1500, "INCREASE QTY TO 1", 1},
                                           SupplyCase{11, 3, 2400, "INCREASE QTY TO 4", 4}),
                         [](const auto& each) {
                             return CaseName("Item", each.param.item, "Stock", each.param.stock);
                         });

// How far the finger drags the strip, and where the strip must come to rest.
struct SnapCase {
    float dragBy;
    float restsAt;
};

class ShopSnapTest : public ShopTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(ShopSnapTest, ReleasedStripSnapsToARestingOffset) {
    Enter("Shop");
    Drag(400, 400 + GetParam().dragBy);
    EXPECT_FLOAT_EQ(Strip().x, GetParam().restsAt);
}

// Resting places lie 68 apart: -33 is under half a step and returns to 0, -35 is over half and
// goes on to -68, and -306, exactly four and a half steps, goes on to -340. Drags of -330 and -390
// rest at the end offset, -338, and a drag to the right returns to 0.
INSTANTIATE_TEST_SUITE_P(Offsets, ShopSnapTest,
                         ::testing::Values(SnapCase{-100, -68}, SnapCase{-306, -340}, SnapCase{-330, -338},
                                           SnapCase{20, 0}, SnapCase{-33, 0}, SnapCase{-35, -68},
                                           SnapCase{-390, -338}),
                         [](const auto& each) { return CaseName("DragBy", each.param.dragBy); });

TEST_F(ShopTest, DragOutOfTheBandStopsAndSnaps) {
    Enter("Shop");
    Touch(TouchPhase::Began, 400, 282);
    Touch(TouchPhase::Moved, 300, 282);
    Tick();
    EXPECT_FLOAT_EQ(Strip().x, -100);
    // Leaving the band ends the drag, and this move's x no longer counts: the strip snaps from
    // -100 to -68. Had it followed to -150, it would have rested at -136.
    Touch(TouchPhase::Moved, 250, 200);  // out of the band
    RunMs(400);
    EXPECT_FLOAT_EQ(Strip().x, -68);
    // Lifting the finger later must not start another snap or shift the strip.
    Touch(TouchPhase::Ended, 250, 200);
    RunMs(400);
    EXPECT_FLOAT_EQ(Strip().x, -68);
}

TEST_F(ShopTest, LongNumbersStayInsideTheirPlaces) {
    profile().SetPlayerCash(123456789);
    profile().SetPlayerScoreMod(99);  // the last multiplier step costs a 22-digit sum
    Enter("Shop");
    Drag(450, 50);
    TapNamed("Icon12");
    ASSERT_TRUE(ShowsText("$123456789"));
    const Rect cash = Named("CashText")->ScreenBounds();
    // The cash has to fit between 392 and 476 however many digits it has.
    EXPECT_GE(cash.x1, 392) << "the cash runs off its label";
    EXPECT_LE(cash.x2, 476);
    const Rect price = Named("PriceText")->ScreenBounds();
    const Rect buy = Named("BuyButton")->ScreenBounds();
    EXPECT_LT(price.x2, buy.x1) << "the price runs under the Buy button";
    // Guards the other side of the fit: the long price may not be squeezed until it is too small
    // to read.
    EXPECT_GT(price.Height(), 8) << "still readable";
}

TEST_F(ShopTest, AChosenIconShowsItsSecondFrameAtFullSize) {
    Enter("Shop");
    // The return type is written out because a plain lambda would return a copy of the Anim. The
    // lookup runs on every call, so it also finds the icons after the second Enter.
    auto icon = [&](int i) -> movieclip::Anim& {
        return static_cast<movieclip::Anim&>(*Named("Icon" + std::to_string(i)));
    };
    EXPECT_EQ(icon(1).CurrentFrame(), 1) << "the knife is selected at entry but not yet chosen";
    TapNamed("Icon2");
    // Gives the icons time to reach their final scales, 1.0 for the chosen one and 0.8 for the
    // others.
    RunMs(300);
    EXPECT_EQ(icon(2).CurrentFrame(), 2);
    EXPECT_FLOAT_EQ(icon(2).xScale, 1.0f);
    EXPECT_EQ(icon(1).CurrentFrame(), 1);
    EXPECT_FLOAT_EQ(icon(1).xScale, 0.8f);
    // Choosing the item already selected, the knife at entry included, shows it chosen too.
    TapNamed("Icon2");
    RunMs(300);
    EXPECT_EQ(icon(2).CurrentFrame(), 2);
    EXPECT_FLOAT_EQ(icon(2).xScale, 1.0f);
    // Entering again brings back the knife as selected but not chosen, which is the state to be
    // tapped here.
    Enter("Shop");
    TapNamed("Icon1");
    RunMs(300);
    EXPECT_EQ(icon(1).CurrentFrame(), 2);
    EXPECT_FLOAT_EQ(icon(1).xScale, 1.0f);
    EXPECT_TRUE(ShowsText("Knife"));
}

TEST_F(ShopTest, AFingerBackInTheBandWhileTheStripSnapsTakesItOverWithoutAJump) {
    Enter("Shop");
    Touch(TouchPhase::Began, 400, 282);
    Touch(TouchPhase::Moved, 300, 282);
    Tick();
    Touch(TouchPhase::Moved, 300, 200);  // out of the band: the strip starts snapping
    // Two ticks leave the strip part of the way through its snap. The asserts below make sure it
    // has left -100 and not yet reached -68.
    Tick(2);
    const float from = Strip().x;
    ASSERT_GT(from, -100.0f);
    ASSERT_LT(from, -68.0f);
    // The finger takes hold at x 300 with the strip at its present offset. The move to 250 then
    // shifts it by exactly 50, with no jump back to where the drag began.
    Touch(TouchPhase::Moved, 300, 282);  // back in
    Touch(TouchPhase::Moved, 250, 282);
    Tick();
    EXPECT_FLOAT_EQ(Strip().x, from - 50);
    RunMs(400);  // longer than the snap would have taken
    EXPECT_FLOAT_EQ(Strip().x, from - 50) << "the strip follows the finger, not the abandoned snap";
    Touch(TouchPhase::Ended, 250, 282);
    RunMs(400);
    // The strip was let go between -150 and -118, and for that whole range the nearest resting
    // place is two steps, -136.
    EXPECT_FLOAT_EQ(Strip().x, -136);
}

TEST_F(ShopTest, ADragDoesNotChooseTheIconItEndsOn) {
    Enter("Shop");
    // A move of 60 is far beyond a tap's reach, so lifting the finger only lets the strip snap and
    // the knife stays selected.
    Drag(100, 40);
    EXPECT_TRUE(ShowsText("Knife")) << TextsJoined();
}

// A finger pressing an icon always trembles a little; only a move beyond a tap's reach is a drag.
struct JitterCase {
    float dx, dy;
    bool chooses;
};

class ShopJitterTest : public ShopTest, public ::testing::WithParamInterface<JitterCase> {};

TEST_P(ShopJitterTest, APressThatTremblesStillChoosesTheIcon) {
    Enter("Shop");
    const Rect hatchet = Named("Icon2")->ScreenBounds();
    const float x = (hatchet.x1 + hatchet.x2) / 2, y = (hatchet.y1 + hatchet.y2) / 2;
    const JitterCase& c = GetParam();
    Touch(TouchPhase::Began, x, y);
    Tick();
    // The finger strays once and then returns to its starting point before lifting. The furthest
    // distance has to be remembered, because the end position alone would make every case look
    // like a tap.
    Touch(TouchPhase::Moved, x + c.dx, y + c.dy);
    Tick();
    Touch(TouchPhase::Moved, x, y);
    Tick();
    Touch(TouchPhase::Ended, x, y);
    RunMs(400);
    EXPECT_EQ(ShowsText("Hatchet"), c.chooses) << TextsJoined();
    EXPECT_FLOAT_EQ(Strip().x, 0) << "the strip rests where it was";
}

// The reach is 10 in a straight line: (6, 8) is exactly 10 away and still chooses, as (10, 0)
// does, while 11 makes it a drag. With no naming function given, the cases are numbered.
INSTANTIATE_TEST_SUITE_P(Moves, ShopJitterTest,
                         ::testing::Values(JitterCase{1, 0, true}, JitterCase{-1, 0, true},
                                           JitterCase{0, 1, true}, JitterCase{6, 8, true},
                                           JitterCase{10, 0, true}, JitterCase{11, 0, false},
                                           JitterCase{-20, 0, false}));

TEST_F(ShopTest, TheOpenConfirmationBoxStopsTheStripAndTheIcons) {
    Enter("Shop");
    Buy();
    ASSERT_TRUE(Visible("ConfirmationBox"));
    Touch(TouchPhase::Began, 400, 282);
    Tick();
    Touch(TouchPhase::Moved, 300, 282);
    Tick();
    EXPECT_FLOAT_EQ(Strip().x, 0) << "the strip moved under the open box";
    Touch(TouchPhase::Ended, 300, 282);
    RunMs(400);
    EXPECT_FLOAT_EQ(Strip().x, 0);
    // This tap would bring up the hatchet if the box let it through.
    TapNamed("Icon2");
    RunMs(300);
    EXPECT_TRUE(ShowsText("Knife")) << TextsJoined();
    EXPECT_FALSE(ShowsText("Hatchet"));
    TapNamed("CancelButton");
    // The strip is usable again only after the box has gone, so its closing is waited for before
    // the last drag.
    RunMs(600);
    ASSERT_FALSE(Visible("ConfirmationBox"));
    Drag(400, 300);
    EXPECT_NE(Strip().x, 0) << "the strip works again once the box is closed";
}

TEST_F(ShopTest, EachItemShowsItsOwnPreviewAndDescription) {
    // Preview and description image for items 1 to 12, in order. The names are parts of file
    // paths, so spellings such as "HachetPreview" must match the images exactly.
    const char* files[12][2] = {
        {"KnifePreview", "DescripKnife"},
        {"HachetPreview", "DescripHachet"},
        {"MachettePreview", "DecripMachette"},
        {"AxePreview", "DescripAxe"},
        {"ChainsawPreview", "DescripChainsaw"},
        {"ShotgunPreview", "DescripShotgun"},
        {"RifelPreview", "DescripRifle"},
        {"ArmorPreview", "DescripArmor"},
        {"Health PackPreview", "DescripHealthPack"},
        {"FuelPreview", "DescripFuel"},
        {"BulletsPreview", "DescripBullets"},
        {"Score ModifierPreview", "DescripScoreModifier"},
    };
    Enter("Shop");
    for (int item = 1; item <= 12; ++item) {
        SCOPED_TRACE(item);
        // One scroll is enough: 400 to 94 is -306, which snaps to -340 and keeps the remaining
        // icons in reach to the end of the loop.
        if (item == 7) {
            Drag(400, 94);  // icons 6 to 12 on screen
            ASSERT_FLOAT_EQ(Strip().x, -340);
        }
        TapNamed("Icon" + std::to_string(item));
        RunMs(300);
        const std::string preview = std::string("ShopGraphics/") + files[item - 1][0] + ".png";
        const std::string description = std::string("ShopGraphics/") + files[item - 1][1] + ".png";
        EXPECT_TRUE(Shows(preview)) << preview;
        EXPECT_TRUE(Shows(description)) << description;
        // The previous item's preview must be gone, so a panel that piles new pictures on old ones
        // fails.
        for (int other = 1; other <= 12; ++other) {
            if (other == item) continue;
            EXPECT_FALSE(Shows(std::string("ShopGraphics/") + files[other - 1][0] + ".png")) << other;
        }
    }
}

struct BackCase {
    const char* screen;
    const char* leadsTo;
};

class ShopBackTest : public ShopTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(ShopBackTest, BackReturnsWhereThePlayerCameFrom) {
    Enter("Shop");
    // Set after Enter, so Back has to read the value when it is tapped rather than keep one from
    // the time of entry.
    profile().SetCurrentScreen(GetParam().screen);
    TapNamed("BackButton");
    Settle();
    EXPECT_EQ(rt().CurrentSceneName(), GetParam().leadsTo);
}

INSTANTIATE_TEST_SUITE_P(Screens, ShopBackTest,
                         ::testing::Values(BackCase{"Main", "mainmenu"}, BackCase{"SetUp", "BattleSetup"}),
                         [](const auto& each) { return CaseName("From", each.param.screen); });

}  // namespace
}  // namespace bm::testing
