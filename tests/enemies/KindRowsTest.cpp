// The kinds table and the rig table agree: every pose a kind's row asks the enemy loop for is in
// its rig, every kind has a rig and a look, and the stages field only kinds they list.

#include <gtest/gtest.h>

#include <set>

#include "battle/Stage.h"
#include "battle/enemies/Kinds.h"
#include "battle/enemies/RigData.h"

namespace bm::testing {
namespace {

TEST(KindRows, EveryKindHasARigWithThePosesItsRowAsksFor) {
    for (const KindRow& row : kKinds) {
        SCOPED_TRACE(std::string(row.name));
        const rig::KindRig& kindRig = rig::RigOf(row.id);
        EXPECT_EQ(kindRig.id, row.id);
        EXPECT_EQ(kindRig.name, row.name);
        ASSERT_GT(kindRig.frameCount, 0);
        // Every kind walks A and B, raises and strikes.
        for (Pose pose : {Pose::WalkA, Pose::WalkB, Pose::Raised, Pose::Strike}) {
            EXPECT_NE(rig::PoseOf(kindRig, pose), nullptr) << rig::PoseLabelName(pose);
        }
        EXPECT_EQ(rig::PoseOf(kindRig, Pose::WalkC) != nullptr, row.behaviour.fourPoseWalk);
        EXPECT_EQ(rig::PoseOf(kindRig, Pose::AltStrike) != nullptr,
                  row.behaviour.strikeArm != StrikeArm::None);
    }
}

TEST(KindRows, RowsSayHowTheKindsDiffer) {
    struct Case {
        KindId kind;
        bool fourPoseWalk;
        StrikeArm strikeArm;
        Disarm disarm;
        bool waitsForCamera;
        bool throws;
    };
    const Case cases[] = {
        {KindId::Basic, true, StrikeArm::Right, Disarm::BothForearms, true, false},
        {KindId::Stalker, false, StrikeArm::Right, Disarm::BothForearms, false, false},
        {KindId::Tank, false, StrikeArm::Left, Disarm::BothForearms, false, false},
        {KindId::Slasher, false, StrikeArm::None, Disarm::BothForearms, false, false},
        {KindId::Thrower, false, StrikeArm::None, Disarm::RightForearm, false, true},
    };
    for (const Case& c : cases) {
        const KindBehaviour& k = RowOf(c.kind).behaviour;
        SCOPED_TRACE(std::string(RowOf(c.kind).name));
        EXPECT_EQ(k.fourPoseWalk, c.fourPoseWalk);
        EXPECT_EQ(k.strikeArm, c.strikeArm);
        EXPECT_EQ(k.disarm, c.disarm);
        EXPECT_EQ(k.waitsForCamera, c.waitsForCamera);
        EXPECT_EQ(k.throws, c.throws);
        // A front pop arrives with some life left.
        const double arrival =
            k.arrivalLifeFactor != 0 ? RowOf(c.kind).life * k.arrivalLifeFactor : k.arrivalLife;
        EXPECT_GT(arrival, 0);
        EXPECT_GT(k.riseRate, 0);
    }
}

TEST(KindRows, EveryStageListsEachKindOnceWithAWeight) {
    for (int level = 1; level <= kStageLevels; ++level) {
        SCOPED_TRACE(level);
        std::set<KindId> seen;
        for (const KindWeight& w : StageFor(level).Weights) {
            EXPECT_TRUE(seen.insert(w.kind).second);
            EXPECT_GT(w.weight, 0);
        }
        EXPECT_FALSE(seen.empty());
    }
}

}  // namespace
}  // namespace bm::testing
