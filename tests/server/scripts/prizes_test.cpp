// claiming and friends: the prize interval by the server's clock, the
// friend result codes, the check value.
#include "server/scripts/admin.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

class PrizesTest : public ScriptsTest {};

TEST_P(PrizesTest, AClaimIsGrantedOncePerPrizeInterval) {
  StatusOf("device.1");
  EXPECT_EQ(Claim("device.1").body, "1");
  EXPECT_EQ(Claim("device.1").body, "0");
  clock.Advance(config.prizeIntervalSeconds - 1);
  EXPECT_EQ(Claim("device.1").body, "0");
  clock.Advance(1);
  EXPECT_EQ(Claim("device.1").body, "1");
  // A device the server has never seen has no claim.
  EXPECT_EQ(Claim("stranger").body, "0");
}

TEST_P(PrizesTest, AClaimWithAWrongCheckValueOrByABannedDeviceIsRefused) {
  StatusOf("device.1");
  std::vector<Field> fields = ClaimFieldsOf("device.1");
  fields[1].second = std::to_string(std::stoll(fields[1].second) + 1);
  EXPECT_EQ(Get(Script("claiming.php"), fields).status, 403);
  fields[1].second = "12abc";
  EXPECT_EQ(Get(Script("claiming.php"), fields).status, 400);
  ASSERT_EQ(AdminBan(*store, kWednesday, "device.1", true).exitStatus, 0);
  EXPECT_EQ(Claim("device.1").status, 403);
  ASSERT_EQ(AdminBan(*store, kWednesday, "device.1", false).exitStatus, 0);
  // None of the refused claims used the interval up.
  EXPECT_EQ(Claim("device.1").body, "1");
}

TEST_P(PrizesTest, FriendCodesGiveTheFourResults) {
  std::string ownerCode = StatusOf("owner")[1];
  std::string askerCode = StatusOf("asker")[1];
  StatusOf("cheat");
  ASSERT_EQ(AdminBan(*store, kWednesday, "cheat", true).exitStatus, 0);
  std::string unused = ownerCode == "ZZZZZZ" ? "YYYYYY" : "ZZZZZZ";

  EXPECT_EQ(Befriend("asker", ownerCode).body, "1");
  EXPECT_EQ(Befriend("asker", ownerCode).body, "3");
  EXPECT_EQ(Befriend("owner", askerCode).body, "3");  // either way round
  EXPECT_EQ(Befriend("asker", unused).body, "2");
  EXPECT_EQ(Befriend("asker", "abc").body, "2");  // not a code at all
  EXPECT_EQ(Befriend("asker", askerCode).body, "4");
  EXPECT_EQ(Befriend("cheat", ownerCode).body, "4");
  EXPECT_EQ(Befriend("stranger", ownerCode).body, "4");
  EXPECT_EQ(Stats().friendLinks, 1);

  std::vector<Field> fields = FriendFieldsOf("asker", askerCode);
  fields[2].second = "0";
  EXPECT_EQ(Get(Script("friends.php"), fields).status, 403);
}

INSTANTIATE_TEST_SUITE_P(Stores, PrizesTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
