// The weapon rows say how each weapon is used and sounds; the save file's weapon levels follow the
// item table.

#include <gtest/gtest.h>

#include "menus/ShopPrices.h"
#include "profile/Items.h"
#include "profile/SaveLayout.h"

namespace bm::battletest {
namespace {

TEST(WeaponRows, EachWeaponsClassUsageGunAndSounds) {
    struct Case {
        int item;
        WeaponClassWord weaponClass;
        UsageWord usage;
        bool gun;
        const char* shot;
        const char* stroke;
        const char* motor;
    };
    // The rows separate three ways of use: blades draw on stamina and name no sounds here, the
    // chainsaw burns fuel and has stroke and motor sounds but no shot, and the guns use ammunition
    // and have only a shot. Class and gun are separate fields, so both are checked.
    const Case cases[] = {
        {1, weaponclass::Melee, usage::Stamina, false, "", "", ""},
        {2, weaponclass::Melee, usage::Stamina, false, "", "", ""},
        {3, weaponclass::Melee, usage::Stamina, false, "", "", ""},
        {4, weaponclass::Melee, usage::Stamina, false, "", "", ""},
        {5, weaponclass::Melee, usage::Fuel, false, "", "Sound/ChainsawCut.mp3", "Sound/Chainsaw.mp3"},
        {6, weaponclass::Range, usage::Ammo, true, "Sound/ShotgunShot.mp3", "", ""},
        {7, weaponclass::Range, usage::Ammo, true, "Sound/RifleShot.mp3", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const WeaponNumbers& w = ItemAt(c.item)->weapon;
        EXPECT_EQ(w.weaponClass, c.weaponClass);
        EXPECT_EQ(w.usage, c.usage);
        EXPECT_EQ(w.gun, c.gun);
        EXPECT_EQ(IsGun(c.item), c.gun);
        EXPECT_EQ(w.sounds.shot, c.shot);
        EXPECT_EQ(w.sounds.stroke, c.stroke);
        EXPECT_EQ(w.sounds.motor, c.motor);
        // A weapon that runs a motor says what an empty start sounds like.
        EXPECT_EQ(w.sounds.empty.empty(), w.sounds.motor.empty());
    }
    // Zero, minus one and one past the last row are not items at all, while armor and the score
    // multiplier are items but not weapons. IsGun has to answer false for both sorts.
    for (int notAWeapon : {0, -1, kArmorItem, kScoreMultiplierItem, kItemRows + 1})
        EXPECT_FALSE(IsGun(notAWeapon));
}

// The item constants are tied to rows by name, so moving a row without its constant fails here.
// The shop keeps constants of its own, which must agree with them.
TEST(WeaponRows, TheSuppliesFollowTheWeaponsByName) {
    EXPECT_EQ(ItemAt(kArmorItem)->name, "Armor");
    EXPECT_EQ(ItemAt(kHealthPackItem)->name, "Health Pack");
    EXPECT_EQ(ItemAt(kFuelItem)->name, "Fuel");
    EXPECT_EQ(ItemAt(kBulletsItem)->name, "Bullets");
    EXPECT_EQ(ItemAt(kScoreMultiplierItem)->name, "Score Multiplier");
    EXPECT_EQ(menus::shop::kArmor, kArmorItem);
    EXPECT_EQ(menus::shop::kScoreMultiplier, kScoreMultiplierItem);
}

TEST(WeaponRows, TheSaveFileHoldsOneLevelPerWeaponThenTheLevelSlots) {
    using namespace savelayout;
    const std::vector<ListInfo>& lists = Lists();
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists.front().first, kWeaponsLevel);
    EXPECT_EQ(lists.front().count, kWeaponItems);
    // The lists follow one another to the end of the file.
    for (size_t i = 1; i < lists.size(); ++i)
        EXPECT_EQ(lists[i].first, lists[i - 1].first + lists[i - 1].count);
    // The last list ends on slot kCount itself, not kCount - 1, so slots are numbered from 1.
    EXPECT_EQ(lists.back().first + lists.back().count - 1, kCount);
    EXPECT_EQ(static_cast<int>(Slots().size()), kCount);
    // The literal pins the size of the save layout: a change to the lists fails here even when the
    // constants still agree with each other.
    EXPECT_EQ(kCount, 59);
}

}  // namespace
}  // namespace bm::battletest
