// What the harness's dump shows of EnemyLayer.

#include "EnemyFixture.h"
#include "sim/BattleDump.h"

namespace bm::testing {
namespace {

TEST_F(EnemyTest, DumpListsTheLayerBackToFront) {
    auto e = Place("Tank", 300, 250, "Walking");
    e->PartNamed("LeftLowerArm")->Life = 0;
    // Run before the other two objects exist, so the loop cannot move or remove them and their
    // dumped values are those they were created with.
    Frames(1);  // severs it
    CreateProjectile(b(), "Crowbar", 240, 290);
    DeathEmitter(b(), 100, 200, 0.5f);

    const nlohmann::json list = DumpEnemies(rt().CurrentScene());
    ASSERT_TRUE(list.is_array());
    // The layer holds the zombie, the projectile and the splash in the order they were added, and
    // the dump must keep that order.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0]["Type"], "Enemy");
    EXPECT_EQ(list[1]["Type"], "Mover");
    EXPECT_EQ(list[2]["Type"], "Body");

    const auto& z = list[0];
    EXPECT_EQ(z["Name"], "Tank");
    EXPECT_EQ(z["Action"], "Walking");
    EXPECT_DOUBLE_EQ(z["x"].get<double>(), 300);
    EXPECT_DOUBLE_EQ(z["Life"].get<double>(), e->Life);
    EXPECT_EQ(z["LeftLowerArmAttached"], false);
    EXPECT_EQ(z["RightLowerArmAttached"], true);
    for (const char* field :
         {"StunCounter", "StunSlash", "SetScale", "SizeModifier", "IntroSlidePoint", "HeadAttached",
          "LeftUpperArmAttached", "RightUpperArmAttached", "AttackPower", "Score", "Position", "NextPosition",
          "MoveRate", "PosTimer", "AttackTimer", "AttackSpeed", "Speed", "ProxyWidth", "y"}) {
        // Uses contains because reading a missing key with [] on a const json object is undefined
        // behaviour, not a clean test failure.
        EXPECT_TRUE(z.contains(field)) << field;
    }
    ASSERT_EQ(z["parts"].size(), 6u);
    int hidden = 0;
    for (size_t i = 0; i < 6; ++i) {
        const auto& p = z["parts"][i];
        // A severed part keeps its place among the six, so index i in the dump and child i of the
        // rig stay in step.
        EXPECT_EQ(p["Name"], e->PartAtChild(i)->Name);  // in drawing order
        if (!p["visible"].get<bool>()) {
            ++hidden;
            EXPECT_EQ(p["Name"], "LeftLowerArm");
            EXPECT_DOUBLE_EQ(p["Life"].get<double>(), 0);
        }
    }
    // The checks on the severed arm sit inside a condition; this count proves they ran, and for
    // one part only.
    EXPECT_EQ(hidden, 1);

    const auto& t = list[1];
    // Created at y 290, the projectile sits 20 lower, at 310.
    EXPECT_DOUBLE_EQ(t["y"].get<double>(), 310);
    EXPECT_DOUBLE_EQ(t["SetScale"].get<double>(), 1);
    EXPECT_DOUBLE_EQ(t["Life"].get<double>(), 5);
    EXPECT_DOUBLE_EQ(t["rotation"].get<double>(), 0);

    EXPECT_DOUBLE_EQ(list[2]["x"].get<double>(), 100);
    EXPECT_DOUBLE_EQ(list[2]["y"].get<double>(), 200);
}

TEST_F(EnemyTest, DumpOutsideTheBattleIsEmpty) {
    // The type is checked too, since a JSON null would also count as empty.
    EXPECT_TRUE(DumpEnemies(nullptr).is_array());
    EXPECT_TRUE(DumpEnemies(nullptr).empty());
}

}  // namespace
}  // namespace bm::testing
