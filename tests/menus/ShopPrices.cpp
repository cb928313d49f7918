// The shop's price, bar and text rules, case by case.
#include "menus/ShopPrices.h"

#include <gtest/gtest.h>

#include "CaseName.h"
namespace bm::menus::shop {
namespace {

// Checks the shop's rules as plain functions, with no screen involved: an item number and a value
// go in, and panel texts or bar lengths come out. For a weapon the value is its level, with 0
// meaning not yet bought; for a supply it is the stock, and item 12 counts its multiplier in
// tenths. The table test picks the price function by item number and passes its result to
// PriceLine, while the other two lines are built from item and value alone.
struct PriceCase {
    int item, value;
    const char* priceLine;
    const char* levelLine;
    const char* actionLine;
};

class ShopPriceTable : public ::testing::TestWithParam<PriceCase> {};

TEST_P(ShopPriceTable, PriceLevelAndActionLines) {
    const PriceCase& c = GetParam();
    // PriceLine receives nothing but this result, so the price itself has to carry the sold-out
    // state.
    const auto price = c.item <= kWeaponCount ? WeaponPrice(c.item, c.value) : SupplyPrice(c.item, c.value);
    EXPECT_EQ(PriceLine(price), c.priceLine);
    EXPECT_EQ(LevelLine(c.item, c.value), c.levelLine);
    EXPECT_EQ(ActionLine(c.item, c.value), c.actionLine);
}

// Several cases sit on either side of a limit: level 98 still has a price and 99 is sold out, as
// with armor at 90 and 100. The action line ignores the limit and keeps counting, up to "LVL:
// 100". For the multiplier, 19 reads "x 1.9" but its next step reads "2", without a decimal.
INSTANTIATE_TEST_SUITE_P(
    Items, ShopPriceTable,
    ::testing::Values(PriceCase{1, 1, "Cost: $2700", "CURRENT LVL: 1", "Upgrade to LVL: 2"},
                      PriceCase{1, 2, "Cost: $3300", "CURRENT LVL: 2", "Upgrade to LVL: 3"},
                      PriceCase{2, 0, "Cost: $7500", "Available", "PURCHASE WEAPON"},
                      PriceCase{7, 0, "Cost: $19500", "Available", "PURCHASE WEAPON"},
                      PriceCase{1, 98, "Cost: $1923300", "CURRENT LVL: 98", "Upgrade to LVL: 99"},
                      PriceCase{7, 98, "Cost: $1934300", "CURRENT LVL: 98", "Upgrade to LVL: 99"},
                      PriceCase{1, 99, "SOLD OUT", "CURRENT LVL: 99", "Upgrade to LVL: 100"},
                      PriceCase{8, 10, "Cost: $700", "CURRENT QTY: 10", "INCREASE ARMOR BY 10"},
                      PriceCase{8, 90, "Cost: $9400", "CURRENT QTY: 90", "INCREASE ARMOR BY 10"},
                      PriceCase{8, 100, "SOLD OUT", "CURRENT QTY: 100", "INCREASE ARMOR BY 10"},
                      PriceCase{9, 2, "Cost: $3300", "CURRENT QTY: 2", "INCREASE QTY TO 3"},
                      PriceCase{9, 99, "SOLD OUT", "CURRENT QTY: 99", "INCREASE QTY TO 100"},
                      PriceCase{10, 0, "Cost: $1500", "CURRENT QTY: 0", "INCREASE QTY TO 1"},
                      PriceCase{11, 3, "Cost: $2400", "CURRENT QTY: 3", "INCREASE QTY TO 4"},
                      PriceCase{12, 10, "Cost: $46440", "x 1.0", "INCREASE TO 1.1"},
                      PriceCase{12, 11, "Cost: $47330", "x 1.1", "INCREASE TO 1.2"},
                      PriceCase{12, 19, "Cost: $154460", "x 1.9", "INCREASE TO 2"},
                      PriceCase{12, 100, "SOLD OUT", "x 10.0", "INCREASE TO 10.1"}),
    [](const auto& each) { return bm::CaseName("Item", each.param.item, "At", each.param.value); });

TEST(ShopPrices, ArmorPricesRunAlongTheFibonacciNumbers) {
    // Each price is 500 plus 100 times a Fibonacci number, from 2 for the first (700) to 89 for
    // the last (9400).
    const double expected[] = {700, 800, 1000, 1300, 1800, 2600, 3900, 6000, 9400};
    // Armor 10 maps to index 0 and 90 to index 8. The loop stops before 100, where there is no
    // price to dereference.
    for (int a = 10; a <= 90; a += 10) EXPECT_EQ(*SupplyPrice(kArmor, a), expected[a / 10 - 1]) << a;
}

TEST(ShopPrices, ScoreMultiplierPriceStaysWholeFarPastSixtyFourBits) {
    // F(101) is about 5.7e20: the price must still print as a whole number, not in exponent form.
    const std::string line = PriceLine(SupplyPrice(kScoreMultiplier, 99));
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(line.rfind("Cost: $", 0), 0u);
    EXPECT_EQ(line.find('e'), std::string::npos);
    // The largest unsigned 64-bit number has 20 digits, so a longer price cannot have passed
    // through such an integer.
    EXPECT_GT(line.size(), std::string("Cost: $").size() + 20);
}

TEST(ShopBars, FreshKnifeShowsMinimumDamageAndItsStamina) {
    // Bar values run up to 100, and the shop screen shows them as a fill scale: 10 becomes 0.10.
    EXPECT_DOUBLE_EQ(DamageBarValue(1, 1), 10);
    EXPECT_NEAR(UsageBarValue(1, 1), 58.6, 1e-9);
}

TEST(ShopBars, ValuesAreClampedAndFollowTheWeaponKind) {
    EXPECT_DOUBLE_EQ(DamageBarValue(7, 99), 100);  // (180 + 18 * 99) * 0.35 is far above 100
    // Level 0 must work too, because the panel also shows weapons not yet bought.
    EXPECT_DOUBLE_EQ(UsageBarValue(6, 0), 50);
    EXPECT_DOUBLE_EQ(UsageBarValue(7, 4), 26);
    // Items 4, 5 and 6 are checked because the usage kind changes between each of them.
    EXPECT_EQ(UsageOf(4), UsageKind::Stamina);
    EXPECT_EQ(UsageOf(5), UsageKind::Fuel);
    EXPECT_EQ(UsageOf(6), UsageKind::Splash);
    // Heavier blades cost more stamina per swing.
    EXPECT_LT(UsageBarValue(1, 5), UsageBarValue(4, 5));
    // Upgrades make every swing cheaper.
    EXPECT_LT(UsageBarValue(2, 30), UsageBarValue(2, 1));
}

}  // namespace
}  // namespace bm::menus::shop
