/*
 * Checks how upgrade types and statistic records are read from scene JSON through their reflection
 * traits, and how the enumerations turn into names. Read errors gather in a LoadContext, which
 * adds the file name and the path of the faulty field.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/LoadContext.h"
#include "platform/core/Reflection.h"
#include "save/UpgradeTypes.h"

namespace sniper::test {
namespace {

// Upgrade items list their statistic changes in scene files.
TEST(UpgradeTypesTest, StatisticRecordsReadFromSceneDataByName) {
  std::vector<Stats> stats;
  LoadContext ctx("item.json");
  // A statistic may be given by name or by number, so 1 reads as Range. The second record omits
  // its UI value, which must come out as 0.
  const Json good = Json::parse(R"([{"stat": "Accuracy", "valueForUpgradeUI": 0.03, "valueForGun": 1.5},
                                    {"stat": 1, "valueForGun": -2}])");
  ASSERT_TRUE(FieldTraits<std::vector<Stats>>::Get()->read(&stats, good, ctx, "/stats")) << ctx.Joined();
  ASSERT_EQ(stats.size(), 2u);
  EXPECT_EQ(stats[0].stat, Stat::Accuracy);
  EXPECT_FLOAT_EQ(stats[0].valueForUpgradeUI, 0.03f);
  EXPECT_FLOAT_EQ(stats[0].valueForGun, 1.5f);
  EXPECT_EQ(stats[1].stat, Stat::Range);
  EXPECT_FLOAT_EQ(stats[1].valueForUpgradeUI, 0.0f);

  UpgradeType type = UpgradeType::Laser_0;
  ASSERT_TRUE(FieldTraits<UpgradeType>::Get()->read(&type, Json("Magazine_3"), ctx, "/_upgradeType"));
  EXPECT_EQ(type, UpgradeType::Magazine_3);

  LoadContext bad("item.json");
  std::vector<Stats> untouched;
  FieldTraits<std::vector<Stats>>::Get()->read(&untouched, Json::parse(R"([{"stat": "Speed"}])"), bad, "/stats");
  EXPECT_FALSE(bad.ok());
  // The message has to lead to the exact record: file, list index and field.
  EXPECT_NE(bad.Joined().find("item.json: /stats/0/stat"), std::string::npos) << bad.Joined();
}

TEST(UpgradeTypesTest, NamesUsedInOwnershipKeys) {
  const char* names[] = {"Laser_0", "Butt_1", "Silencer_2", "Magazine_3", "Scope_4", "Paint_5"};
  for (int u = 0; u < kUpgradeTypeCount; ++u) EXPECT_EQ(UpgradeTypeName(static_cast<UpgradeType>(u)), names[u]);
  // A value outside the enumeration yields its number, which keeps ownership keys distinct.
  EXPECT_EQ(UpgradeTypeName(static_cast<UpgradeType>(9)), "9");
  EXPECT_EQ(StatName(Stat::FireRate), "FireRate");
}

}  // namespace
}  // namespace sniper::test
