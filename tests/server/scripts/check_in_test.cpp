// firstScript and checkUnlocks: the time, the friend code and secret, the
// status codes, the grants (each delivered once), the ban notices and the
// tuning values.
#include <mutex>
#include <set>
#include <thread>

#include "server/scripts/admin.h"
#include "tests/server/scripts/scripts_fixture.h"

namespace kv::server::testing {
namespace {

// Follows what a device is told at check-in while the test changes the store behind it through the
// Admin calls. Answers are fields parted by colons, the first telling which kind of answer it is;
// tests compare a whole CheckIn body or pick fields out of StatusOf. Answering changes state: a
// grant or a ban notice is used up by the check-in that tells it, so the order of calls within a
// test matters. Time comes from the fixture's clock, which starts at kWednesday and moves only
// when advanced.
class CheckInTest : public ScriptsTest {};

TEST_P(CheckInTest, FirstScriptTellsTheServersTime) {
  Answer answer = Get(Script("firstScript.php"), {}, "device.1");
  EXPECT_EQ(answer.status, 200);
  EXPECT_EQ(answer.body, "1:" + std::to_string(kWednesday));
  clock.Advance(90);
  EXPECT_EQ(Get(Script("firstScript.php"), {}, "device.1").body, "1:" + std::to_string(kWednesday + 90));
  EXPECT_EQ(Get(Script("firstScript.php"), {}, "a b").status, 400);
  EXPECT_EQ(Get(Script("firstScript.php"), {}, "").status, 400);
}

TEST_P(CheckInTest, AFirstCheckInIssuesAUniqueCodeAndASecretThatStay) {
  std::set<std::string> codes;
  for (int i = 0; i < 40; ++i) {
    // Fields of a plain status: 0 the kind (3, nothing special to tell), 1 the friend code, 2 the
    // secret, 3 the server's time, 4 the one configured tuning value.
    std::vector<std::string> f = StatusOf("device." + std::to_string(i));
    ASSERT_EQ(f.size(), 5u);
    EXPECT_EQ(f[0], "3");
    ASSERT_EQ(f[1].size(), 6u);
    for (char c : f[1]) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << f[1];
    EXPECT_FALSE(f[2].empty());
    EXPECT_EQ(f[3], std::to_string(kWednesday));
    EXPECT_EQ(f[4], "0.7");  // TuneWind's default
    codes.insert(f[1]);
  }
  EXPECT_EQ(codes.size(), 40u);
  std::vector<std::string> first = StatusOf("device.0");
  std::vector<std::string> again = StatusOf("device.0");
  EXPECT_EQ(first[1], again[1]);
  EXPECT_EQ(first[2], again[2]);
}

TEST_P(CheckInTest, TheDeviceIdIsReadStrictly) {
  // Two parameters that name different devices are refused rather than one winning over the other.
  EXPECT_EQ(Get(Script("checkUnlocks.php"), {{"tag", "a"}, {"DeviceID", "b"}}).status, 400);
  EXPECT_EQ(Get(Script("checkUnlocks.php"), {{"DeviceID", "x'--"}}).status, 400);
  EXPECT_EQ(Get(Script("checkUnlocks.php"), {}).status, 400);
  // A refused id must not leave a device row behind.
  EXPECT_EQ(Stats().devices, 0);
}

TEST_P(CheckInTest, TheOperatorsTuningValuesAreAnsweredInTheConfiguredOrder) {
  EXPECT_EQ(AdminTune(*store, config, "TuneWind", "0.9").exitStatus, 0);
  EXPECT_EQ(StatusOf("device.1").back(), "0.9");
  // A refused value must leave the stored one alone, so 0.9 is still answered below.
  EXPECT_EQ(AdminTune(*store, config, "TuneWind", "lots").exitStatus, 2);
  EXPECT_EQ(AdminTune(*store, config, "TuneGravity", "1").exitStatus, 2);
  EXPECT_EQ(StatusOf("device.1").back(), "0.9");
}

TEST_P(CheckInTest, GrantsAreAnsweredFirstAndEachOnlyOnce) {
  // Granted before the device was ever seen: they wait for its check-in.
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 250, kGold).exitStatus, 0);
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 40, kGold).exitStatus, 0);
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 5, kSecondCurrency).exitStatus, 0);
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 7, 3).exitStatus, 0);
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 8, 3).exitStatus, 0);
  // Gold and second currency share one answer of kind 9, each giving its oldest grant: 250 with 5.
  // The 40 then has no partner and comes alone as kind 6.
  EXPECT_EQ(CheckIn("device.1").body, "9:250,5");
  EXPECT_EQ(CheckIn("device.1").body, "6:40");
  // The other currencies come with the status: position i is currency i - 1.
  std::vector<std::string> status = StatusOf("device.1");
  ASSERT_EQ(status.size(), 7u);
  EXPECT_EQ(status[0], "10");
  EXPECT_EQ(status[3], std::to_string(kWednesday));
  // The two grants of currency 3 are added up, 7 + 8 = 15, and stand at position 4 counted from 0.
  // Kind 10 puts two more fields before the tuning value, which moves from 4 to 6.
  EXPECT_EQ(status[4], "0,0,0,0,15");
  EXPECT_EQ(status[5], "");
  EXPECT_EQ(status[6], "0.7");
  EXPECT_EQ(StatusOf("device.1")[0], "3");
  EXPECT_EQ(Stats().pendingGrants, 0);
  // Delivered counts grants, not answers: 250, 40, 5, 7 and 8 went out in three answers.
  EXPECT_EQ(Stats().deliveredGrants, 5);
}

// Check-ins of one device at once (the game on two phones, or a retry)
// share the grants between them: each is answered once, none is lost.
TEST_P(CheckInTest, GrantsTakenByCheckInsAtOnceAreEachAnsweredOnce) {
  StatusOf("device.1");
  std::int64_t gold = 0, other = 0;
  for (int amount = 1; amount <= 30; ++amount) {
    ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", amount, kGold).exitStatus, 0);
    ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", amount, 4).exitStatus, 0);
    gold += amount;
    other += amount;
  }
  std::mutex mutex;
  // A multiset, because a set would hide a grant answered twice. The amounts 1 to 30 are all
  // different, so 30 entries adding up to 465 mean each came once.
  std::multiset<std::string> goldAnswers;
  std::int64_t goldSum = 0, otherSum = 0;
  std::vector<std::thread> phones;
  for (int phone = 0; phone < 6; ++phone) {
    phones.emplace_back([&] {
      // The limit only keeps a phone from looping forever; it normally leaves at the first status
      // 3.
      for (int call = 0; call < 100; ++call) {
        std::vector<std::string> f = SplitRecord(CheckIn("device.1").body, ":");
        // Locked after the request has returned, so the check-ins themselves overlap and only the
        // tallies take turns.
        std::lock_guard lock(mutex);
        if (f[0] == "6") {
          goldAnswers.insert(f[1]);
          goldSum += std::stoll(f[1]);
          continue;
        }
        // Currency 4 is the highest one granted here, so its sum is the last in the list. One
        // answer may hold several grants, which is why only the total is compared.
        if (f[0] == "10") otherSum += std::stoll(SplitRecord(f[4], ",").back());
        if (f[0] == "3") break;
      }
    });
  }
  for (std::thread& phone : phones) phone.join();
  EXPECT_EQ(goldSum, gold);
  EXPECT_EQ(goldAnswers.size(), 30u);
  EXPECT_EQ(otherSum, other);
  EXPECT_EQ(Stats().pendingGrants, 0);
}

TEST_P(CheckInTest, ABanAndItsLiftingAreToldOnceAndABannedDevicesGrantsWait) {
  StatusOf("device.1");
  ASSERT_EQ(AdminBan(*store, kWednesday, "device.1", true).exitStatus, 0);
  ASSERT_EQ(AdminGrant(*store, kWednesday, "device.1", 30, kGold).exitStatus, 0);
  std::vector<std::string> banned = StatusOf("device.1");
  EXPECT_EQ(banned[0], "69");
  EXPECT_EQ(banned[3], std::to_string(kWednesday));
  // The ban is told once; the next status is plain again although the device is still banned and
  // its 30 gold still wait.
  EXPECT_EQ(StatusOf("device.1")[0], "3");
  ASSERT_EQ(AdminBan(*store, kWednesday, "device.1", false).exitStatus, 0);
  // Gold first, then the status that closes the check-in.
  EXPECT_EQ(CheckIn("device.1").body, "6:30");
  EXPECT_EQ(StatusOf("device.1")[0], "70");
  EXPECT_EQ(StatusOf("device.1")[0], "3");
}

TEST_P(CheckInTest, PlayersWhoEnteredTheCodeAreCountedInStatusTwo) {
  std::string code = StatusOf("owner")[1];
  StatusOf("friend.1");
  StatusOf("friend.2");
  EXPECT_EQ(Befriend("friend.1", code).body, "1");
  EXPECT_EQ(Befriend("friend.2", code).body, "1");
  std::vector<std::string> status = StatusOf("owner");
  ASSERT_EQ(status.size(), 5u);
  EXPECT_EQ(status[0], "2");
  EXPECT_EQ(status[1], code);
  // In status 2 the number of friends stands where the other kinds carry the time.
  EXPECT_EQ(status[3], "2");
  EXPECT_EQ(status[4], "0.7");
}

INSTANTIATE_TEST_SUITE_P(Stores, CheckInTest, AllStoreKinds(), StoreKindName);

}  // namespace
}  // namespace kv::server::testing
