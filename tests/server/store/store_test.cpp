// The store's behaviour, the same on SQLite and on PostgreSQL: what the
// scripts rely on, and the races of several threads and several server
// processes (two Store objects on one database) at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/store/store_fixture.h"

namespace kv::server {
namespace {

using testing::StoreTest;

// Also exactly 2922 weeks after the epoch, so rounding it down to a week leaves it unchanged.
constexpr std::int64_t kNow = 1'767'225'600;  // a Thursday; any time will do
constexpr std::int64_t kWeek = 7 * 24 * 3600;

// Runs `body(i)` for i in 0..count-1 on that many threads at once.
template <typename Body>
void OnThreads(int count, Body body) {
  // The threads wait on `go` until all of them exist; otherwise the first could finish before the
  // last one starts, and the races under test would rarely happen.
  std::vector<std::thread> threads;
  std::atomic<bool> go{false};
  for (int i = 0; i < count; ++i) {
    // `i` is copied because the loop goes on changing it. `body` and `go` may be captured by
    // reference, since the join below keeps them alive until every thread is done.
    threads.emplace_back([&, i] {
      while (!go) std::this_thread::yield();
      body(i);
    });
  }
  go = true;
  for (auto& thread : threads) thread.join();
}

// The id is left at its default, because AddRecord returns the one the store gives. Tests that
// care about level or prefix set them on the result.
Record MakeRecord(std::string device, std::string name = "Kicker", int level = 3) {
  Record record;
  record.deviceId = std::move(device);
  record.name = std::move(name);
  record.level = level;
  record.mode = 1;
  record.seed = -734;
  record.prefix = "3,,,1,,,12,,,7";
  record.action = "2.5,-1.2,612,,.75,Boost,1";
  record.time = kNow;
  return record;
}

// Checks the length and the alphabet, which is all that can be known of a code drawn at random.
bool IsFriendCode(const std::string& code) {
  return code.size() == kFriendCodeLength && std::all_of(code.begin(), code.end(), [](char c) {
           return kFriendCodeAlphabet.find(c) != std::string_view::npos;
         });
}

// The fixture classes here add nothing to StoreTest. They give each group of tests its own suite
// name, and each needs its own instantiation at the end.
class Devices : public StoreTest {};

TEST_P(Devices, FirstCheckInIssuesCodeAndSecretThatLaterOnesKeep) {
  std::string error;
  // Nothing found is an empty result with an empty error; a failed read is an empty result with a
  // message. Many tests below tell the two apart this way.
  EXPECT_FALSE(store->FindDevice("dev.1", &error));
  EXPECT_EQ(error, "");

  auto first = store->CheckInDevice("dev.1", kNow, &error);
  ASSERT_TRUE(first) << error;
  EXPECT_TRUE(first->created);
  EXPECT_EQ(first->notice, BanNotice::kNone);
  EXPECT_TRUE(IsFriendCode(first->device.friendCode)) << first->device.friendCode;
  EXPECT_EQ(first->device.secret.size(), kSecretLength);
  EXPECT_EQ(first->device.previousSecret, "");
  EXPECT_EQ(first->device.createdTime, kNow);
  EXPECT_EQ(first->device.lastCheckInTime, kNow);

  // A minute later, so the two times can be told apart: the last check-in moves to kNow + 60 and
  // the creation time stays at kNow.
  auto second = store->CheckInDevice("dev.1", kNow + 60, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_FALSE(second->created);
  EXPECT_EQ(second->device.friendCode, first->device.friendCode);
  EXPECT_EQ(second->device.secret, first->device.secret);
  EXPECT_EQ(second->device.createdTime, kNow);
  EXPECT_EQ(second->device.lastCheckInTime, kNow + 60);

  // The code leads back to the device it was issued to, which entering a friend's code depends on.
  auto byCode = store->FindDeviceByCode(first->device.friendCode, &error);
  ASSERT_TRUE(byCode) << error;
  EXPECT_EQ(byCode->id, "dev.1");
  EXPECT_FALSE(store->FindDeviceByCode("ZZZZZZ", &error));
  EXPECT_EQ(error, "");
}

TEST_P(Devices, FriendCodesStayUniqueUnderManyIssuesAtOnce) {
  std::string error;
  // A second Store on the same database stands for a second server process, which shares no locks
  // or memory with the first.
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  Store* stores[] = {store.get(), other.get()};
  std::mutex mutex;
  std::set<std::string> codes;
  std::atomic<int> failures{0};
  constexpr int kThreads = 6;
  constexpr int kEach = 40;
  OnThreads(kThreads, [&](int t) {
    for (int i = 0; i < kEach; ++i) {
      // Each call has its own error string, because the outer `error` would be written by several
      // threads at once.
      std::string why;
      // Thread and index make the id unique, so each call creates a device. Even threads use one
      // store and odd threads the other, three each.
      auto checkIn = stores[t % 2]->CheckInDevice("d" + std::to_string(t) + "_" + std::to_string(i),
                                                  kNow, &why);
      if (!checkIn) {
        ++failures;
        continue;
      }
      // The set is shared by the threads, so the lock is taken after the store call; holding it
      // during the call would make the check-ins run one at a time.
      std::lock_guard lock(mutex);
      codes.insert(checkIn->device.friendCode);
      EXPECT_TRUE(IsFriendCode(checkIn->device.friendCode));
    }
  });
  EXPECT_EQ(failures, 0);
  // 6 threads with 40 devices each must give 240 different codes. A set drops duplicates, so one
  // repeated code would leave 239.
  EXPECT_EQ(codes.size(), std::size_t{kThreads * kEach});
}

// Two stores that draw the same few codes in the same order, as two server
// processes whose draws collide: every clash is drawn again, each device
// gets a code of its own, and with every code taken a check-in fails whole.
TEST_P(Devices, ClashingFriendCodesAreDrawnAgainAndExhaustionFailsCleanly) {
  constexpr int kCodes = 10;
  auto makeOptions = [] {
    // The counter is held through a shared pointer, so copies of the function keep drawing from
    // one sequence instead of each starting again at 0.
    auto next = std::make_shared<std::atomic<int>>(0);
    SqlStoreOptions options;
    // The draws run CODE00 to CODE09 and then start over, so ten codes exist in all.
    options.newFriendCode = [next] { return "CODE0" + std::to_string((*next)++ % kCodes); };
    return options;
  };
  std::string error;
  auto a = home->Open(&error, makeOptions());
  // A separate makeOptions call gives `b` its own counter. Both stores therefore offer CODE00
  // first and clash from the start.
  auto b = home->Open(&error, makeOptions());
  ASSERT_TRUE(a && b) << error;
  std::mutex mutex;
  std::set<std::string> codes;
  OnThreads(2, [&](int t) {
    Store& s = t == 0 ? *a : *b;
    // Five devices on each of two stores use up exactly the ten codes, so the last check-ins
    // succeed only if clashes are drawn again.
    for (int i = 0; i < kCodes / 2; ++i) {
      std::string why;
      auto checkIn = s.CheckInDevice("p" + std::to_string(t) + "." + std::to_string(i), kNow, &why);
      // In a lambda this ends that thread's work, not the test; the count after the threads are
      // joined then fails too.
      ASSERT_TRUE(checkIn) << why;
      std::lock_guard lock(mutex);
      EXPECT_TRUE(codes.insert(checkIn->device.friendCode).second) << checkIn->device.friendCode;
    }
  });
  EXPECT_EQ(codes.size(), std::size_t{kCodes});

  // With all ten codes taken each draw clashes, so the store has to give up with an error rather
  // than draw forever.
  EXPECT_FALSE(a->CheckInDevice("one.too.many", kNow, &error));
  EXPECT_NE(error.find("friend code"), std::string::npos) << error;
  // The device and its code must be written together or not at all. A device left without a code
  // would look known at its next check-in.
  EXPECT_FALSE(store->FindDevice("one.too.many", &error)) << "the failed check-in left its device";
  EXPECT_EQ(error, "");
}

TEST_P(Devices, BanAndUnbanNoticesAreShownOnceAtTheNextCheckIn) {
  std::string error;
  // Banned before it ever came: known, no code yet, notice waiting.
  ASSERT_TRUE(store->SetBanned("early", true, kNow, &error)) << error;
  // The ban itself created the device. The code stays empty until a check-in issues one, and the
  // notice is stored to wait for that check-in.
  auto early = store->FindDevice("early", &error);
  ASSERT_TRUE(early) << error;
  EXPECT_TRUE(early->banned);
  EXPECT_EQ(early->friendCode, "");
  EXPECT_EQ(early->pendingNotice, BanNotice::kBanned);

  struct Step {
    const char* action;  // "ban", "unban" or "" (none), then a check-in
    BanNotice notice;
    bool banned;
  };
  // The steps share one device and build on each other, so their order matters. A notice comes
  // from a change of state: the second "ban" and the second "unban" change nothing and leave
  // nothing to show.
  const Step steps[] = {
      {"", BanNotice::kBanned, true},   // the early ban, once
      {"", BanNotice::kNone, true},     // and not again
      {"ban", BanNotice::kNone, true},  // banning the banned changes nothing
      {"unban", BanNotice::kUnbanned, false}, {"unban", BanNotice::kNone, false},
      {"ban", BanNotice::kBanned, true},
  };
  std::int64_t now = kNow;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::string("after \"") + step.action + "\" at " + std::to_string(now - kNow));
    if (step.action != std::string_view("")) {
      ASSERT_TRUE(store->SetBanned("early", step.action == std::string_view("ban"), now, &error));
    }
    // The time moves on by a second with each check-in, so no two steps happen at the same moment.
    auto checkIn = store->CheckInDevice("early", ++now, &error);
    ASSERT_TRUE(checkIn) << error;
    EXPECT_EQ(checkIn->notice, step.notice);
    EXPECT_EQ(checkIn->device.banned, step.banned);
    // The notice is handed over in the check-in's own `notice`, while the device returned beside
    // it already shows it as cleared.
    EXPECT_EQ(checkIn->device.pendingNotice, BanNotice::kNone);
    // The first step's check-in is what gives this device its code, since the ban alone did not.
    EXPECT_TRUE(IsFriendCode(checkIn->device.friendCode));
  }
  // Lifting the ban of a device nobody knows makes no device.
  ASSERT_TRUE(store->SetBanned("stranger", false, kNow, &error)) << error;
  // Unlike a ban, which must be remembered for a device that has yet to come, there is nothing to
  // lift here and so nothing to store.
  EXPECT_FALSE(store->FindDevice("stranger", &error));
}

TEST_P(Devices, SecretRenewsOnTheCurrentOrPreviousOneOnly) {
  std::string error;
  auto checkIn = store->CheckInDevice("dev", kNow, &error);
  ASSERT_TRUE(checkIn) << error;
  // The pair of current and previous secret moves like this: s1 and none, then s2 and s1, then s3
  // and s2. A renewal makes the old current secret the previous one, whichever of the two was
  // presented.
  const std::string s1 = checkIn->device.secret;

  auto s2 = store->RenewSecret("dev", s1, &error);
  ASSERT_TRUE(s2) << error;
  EXPECT_NE(*s2, s1);
  // A second call in flight with the same secret still renews.
  auto s3 = store->RenewSecret("dev", s1, &error);
  ASSERT_TRUE(s3) << error;
  auto device = store->FindDevice("dev", &error);
  ASSERT_TRUE(device);
  EXPECT_EQ(device->secret, *s3);
  // The second renewal was asked for with s1, yet the previous secret is now s2, the one it
  // replaced. That puts s1 out of use.
  EXPECT_EQ(device->previousSecret, *s2);

  // A refusal is an empty result without an error, and it must not move the pair, which the check
  // after the loop confirms.
  for (std::string_view wrong :
       {std::string_view(s1), std::string_view(""), std::string_view("' OR '1'='1")}) {
    EXPECT_FALSE(store->RenewSecret("dev", wrong, &error)) << wrong;
    EXPECT_EQ(error, "");
  }
  EXPECT_FALSE(store->RenewSecret("nobody", *s3, &error));
  EXPECT_EQ(store->FindDevice("dev", &error)->secret, *s3) << "a refused renewal changed it";

  // Rotation asks for no secret but shifts the pair as a renewal does, to s4 and s3, so a call
  // already sent with s3 still counts.
  auto s4 = store->RotateSecret("dev", &error);
  ASSERT_TRUE(s4) << error;
  EXPECT_TRUE(store->RenewSecret("dev", *s3, &error)) << "the previous one after a rotation";
  EXPECT_FALSE(store->RotateSecret("nobody", &error));
  EXPECT_EQ(error, "");
}

TEST_P(Devices, ClaimsFollowTheStoresClockAndGrantOneAtATime) {
  constexpr std::int64_t kInterval = 3600;
  std::string error;
  // The result is an optional holding false, not an empty one: an unknown device is refused, while
  // an empty result would mean the store failed and would not compare equal.
  EXPECT_EQ(store->TryClaim("unknown", kNow, kInterval, &error), false);
  ASSERT_TRUE(store->CheckInDevice("dev", kNow, &error));

  struct Case {
    std::int64_t at;
    bool granted;
  };
  // Each case is measured from the last granted claim, and a refusal does not move that time. In
  // seconds after kNow: granted at 0, refused at 3599, granted at 3600, refused at 3500, granted
  // at 7205.
  const Case cases[] = {
      {kNow, true},                     // the first claim
      {kNow + kInterval - 1, false},    // a second early
      {kNow + kInterval, true},         // exactly the interval later
      {kNow + kInterval - 100, false},  // the clock set back before the last claim
      {kNow + 2 * kInterval + 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store->TryClaim("dev", c.at, kInterval, &error), c.granted) << c.at - kNow << error;
  }
  // The last grant, not the last attempt, is what is stored.
  EXPECT_EQ(store->FindDevice("dev", &error)->lastClaimTime, kNow + 2 * kInterval + 5);

  // Many claims at once from two stores: one is granted.
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  std::atomic<int> granted{0};
  OnThreads(8, [&](int t) {
    std::string why;
    // 36000 seconds after kNow is far more than an interval past the last grant at 7205, so a
    // claim is due. All eight threads use the same time, so once one is granted the other seven
    // are too early.
    auto ok = (t % 2 ? *other : *store).TryClaim("dev", kNow + 10 * kInterval, kInterval, &why);
    // This checks that the store answered at all; whether the claim was granted is counted on the
    // next line.
    EXPECT_TRUE(ok) << why;
    if (ok && *ok) ++granted;
  });
  EXPECT_EQ(granted, 1);
}

class Friends : public StoreTest {};

TEST_P(Friends, EnteringCodesGivesEachResultOnce) {
  std::string error;
  std::map<std::string, std::string> code;
  for (const char* id : {"ann", "bob", "cat", "dan"}) {
    auto checkIn = store->CheckInDevice(id, kNow, &error);
    ASSERT_TRUE(checkIn) << error;
    code[id] = checkIn->device.friendCode;
  }
  // Banned after the check-in, so dan has a code that others can enter.
  ASSERT_TRUE(store->SetBanned("dan", true, kNow, &error));

  struct Case {
    const char* asker;
    std::string code;
    FriendResult result;
  };
  // The cases run in order on one set of devices, and the repeats depend on the links made before
  // them. A link counts in both directions, so bob entering ann's code after ann entered his finds
  // them friends already.
  const Case cases[] = {
      {"ann", code["bob"], FriendResult::kLinked},
      {"ann", code["bob"], FriendResult::kAlreadyFriends},
      {"bob", code["ann"], FriendResult::kAlreadyFriends},  // the other way round
      {"cat", code["bob"], FriendResult::kLinked},
      {"ann", code["ann"], FriendResult::kOwnCode},
      {"ann", "QQQQQQ", FriendResult::kNoSuchCode},
      {"ann", "'; --", FriendResult::kNoSuchCode},
      {"ann", code["dan"], FriendResult::kBanned},  // the owner is banned
      {"dan", code["cat"], FriendResult::kBanned},  // the asker is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(store->AddFriend(c.asker, c.code, kNow, &error), c.result)
        << c.asker << " enters " << c.code << " " << error;
  }
  // ann and cat entered bob's code. ann's second try made no new link and is not counted again.
  EXPECT_EQ(store->CountEnteredCode("bob", &error), 2);
  // bob did enter ann's code, but they were friends by then, so it does not count for her.
  EXPECT_EQ(store->CountEnteredCode("ann", &error), 0);
  EXPECT_EQ(store->AreFriends("bob", "ann", &error), true);
  // Both are friends of bob, which does not make them friends of each other.
  EXPECT_EQ(store->AreFriends("ann", "cat", &error), false);
  EXPECT_EQ(store->AreFriends("dan", "cat", &error), false);
}

TEST_P(Friends, OnePairLinksOnceWhenBothEnterAtOnce) {
  std::string error;
  auto a = store->CheckInDevice("a", kNow, &error);
  auto b = store->CheckInDevice("b", kNow, &error);
  ASSERT_TRUE(a && b) << error;
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  std::atomic<int> linked{0};
  // Odd threads have a enter b's code through one store, even threads have b enter a's code
  // through the other. Both directions describe the same pair, so one link may come of the eight
  // tries.
  OnThreads(8, [&](int t) {
    std::string why;
    auto result = t % 2 ? other->AddFriend("a", b->device.friendCode, kNow, &why)
                        : store->AddFriend("b", a->device.friendCode, kNow, &why);
    ASSERT_TRUE(result) << why;
    if (*result == FriendResult::kLinked) ++linked;
  });
  EXPECT_EQ(linked, 1);
  // Which of the two codes gets the credit depends on the thread that won, so the test can fix
  // only the sum.
  EXPECT_EQ(*store->CountEnteredCode("a", &error) + *store->CountEnteredCode("b", &error), 1);
}

class Grants : public StoreTest {};

TEST_P(Grants, WaitForTheDeviceAndComeOldestFirstByCurrency) {
  std::string error;
  // Granted before the device ever checked in.
  ASSERT_TRUE(store->AddGrant("new.dev", kGold, 250, kNow, &error)) << error;
  ASSERT_TRUE(store->AddGrant("new.dev", kSecondCurrency, 5, kNow + 1, &error)) << error;
  ASSERT_TRUE(store->AddGrant("new.dev", kGold, 40, kNow + 2, &error)) << error;
  ASSERT_TRUE(store->AddGrant("someone.else", kGold, 1, kNow, &error)) << error;
  // Three, not four: both currencies are counted together, and the other device's grant is left
  // out.
  EXPECT_EQ(store->PendingGrants("new.dev", &error)->size(), 3u);
  ASSERT_TRUE(store->CheckInDevice("new.dev", kNow + 10, &error));

  // The device holds gold grants of 250 and 40, in that order, so the older 250 comes first and
  // the 5 of the other currency is passed over.
  auto gold = store->TakeGrant("new.dev", kGold, kNow + 20, &error);
  ASSERT_TRUE(gold) << error;
  EXPECT_EQ(gold->amount, 250);
  EXPECT_EQ(gold->deliveredTime, kNow + 20);
  EXPECT_EQ(store->TakeGrant("new.dev", kGold, kNow + 20, &error)->amount, 40);
  // No gold is left although a grant of the second currency still waits, so a currency given to
  // TakeGrant really limits the search.
  EXPECT_FALSE(store->TakeGrant("new.dev", kGold, kNow + 20, &error));
  EXPECT_EQ(error, "");
  // Without a currency any waiting grant will do, and the one of the second currency is what
  // remains.
  auto second = store->TakeGrant("new.dev", std::nullopt, kNow + 20, &error);
  ASSERT_TRUE(second) << error;
  EXPECT_EQ(second->currency, kSecondCurrency);
  EXPECT_FALSE(store->TakeGrant("new.dev", std::nullopt, kNow + 20, &error));
  EXPECT_TRUE(store->PendingGrants("new.dev", &error)->empty());
  // Emptying one device's queue leaves the other device's grant waiting.
  EXPECT_EQ(store->PendingGrants("someone.else", &error)->size(), 1u);

  // A currency above the highest, an amount of zero and a negative currency are refused with an
  // error and store nothing to deliver.
  EXPECT_FALSE(store->AddGrant("new.dev", kMaxCurrency + 1, 5, kNow, &error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(store->AddGrant("new.dev", kGold, 0, kNow, &error));
  EXPECT_NE(error, "");
  EXPECT_FALSE(store->AddGrant("new.dev", -1, 5, kNow, &error));
}

TEST_P(Grants, EachIsTakenExactlyOnceByTakersOnTwoStores) {
  constexpr int kGrants = 120;
  std::string error;
  for (int i = 0; i < kGrants; ++i) {
    // The currency alternates between 0 and 1, so takers that name no currency must drain both.
    ASSERT_TRUE(store->AddGrant("dev", i % 2, i + 1, kNow, &error)) << error;
  }
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  std::mutex mutex;
  // A multiset keeps duplicates, so a grant delivered twice raises the count here and shows up
  // against the set of distinct ids below.
  std::multiset<std::int64_t> taken;
  std::atomic<int> failures{0};
  OnThreads(6, [&](int t) {
    Store& s = t % 2 ? *other : *store;
    for (;;) {
      std::string why;
      auto grant = s.TakeGrant("dev", std::nullopt, kNow, &why);
      // An empty result ends the thread either way. With an empty message the queue is drained;
      // with text in it the store failed, and that fails the test.
      if (!grant) {
        if (!why.empty()) {
          ++failures;
          ADD_FAILURE() << why;
        }
        return;
      }
      std::lock_guard lock(mutex);
      taken.insert(grant->id);
    }
  });
  EXPECT_EQ(failures, 0);
  // 120 deliveries with 120 different ids: the first number alone could hide one grant lost and
  // another taken twice.
  EXPECT_EQ(taken.size(), std::size_t{kGrants});
  EXPECT_EQ(std::set<std::int64_t>(taken.begin(), taken.end()).size(), std::size_t{kGrants})
      << "a grant was taken twice";
}

class Records : public StoreTest {};

TEST_P(Records, RandomPickIsNeverTheAskersNorABannedDevicesButReachesEveryOther) {
  std::string error;
  std::map<std::int64_t, std::string> owner;
  // The three devices that may be picked have one record each, at places 5, 7 and 9 of ten,
  // between records that must be passed over.
  for (const char* device :
       {"me", "me", "me", "banned", "ann", "me", "bob", "banned", "cat", "me"}) {
    auto id = store->AddRecord(MakeRecord(device), &error);
    ASSERT_TRUE(id) << error;
    owner[*id] = device;
  }
  ASSERT_TRUE(store->SetBanned("banned", true, kNow, &error));
  std::set<std::string> seen;
  // With three candidates, 300 draws leave practically no chance of missing one by luck. The test
  // asks that each be reached, not that they come equally often.
  for (int i = 0; i < 300; ++i) {
    auto record = store->RandomRecord("me", &error);
    ASSERT_TRUE(record) << error;
    ASSERT_NE(record->deviceId, "me");
    ASSERT_NE(record->deviceId, "banned");
    // The record returned must be the stored one with that id, not one device's id beside
    // another's record.
    EXPECT_EQ(owner.at(record->id), record->deviceId);
    seen.insert(record->deviceId);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"ann", "bob", "cat"}));

  // Nothing but the asker's own and banned records: no opponent.
  for (const char* device : {"ann", "bob", "cat"})
    ASSERT_TRUE(store->SetBanned(device, true, kNow, &error));
  // Now the pool holds ten records and none that may be picked. That is an empty result without an
  // error, and the search must end rather than keep drawing.
  for (int i = 0; i < 20; ++i) {
    EXPECT_FALSE(store->RandomRecord("me", &error));
    EXPECT_EQ(error, "");
  }
}

TEST_P(Records, ANearPickKeepsToTheLevelBandAndTheBallsWished) {
  std::string error;
  struct Seeded {
    const char* device;
    int level;
    const char* prefix;
  } pool[] = {
      {"ann", 5, "3,,,1,,,12,,,5,,,1"},  {"bob", 6, "5,,,1,,,12,,,6,,,1"}, {"cat", 9, "3,,,0,,,0,,,9,,,1"},
      {"dan", 5, "10,,,2,,,0,,,5,,,1"}, {"me", 5, "3,,,2,,,0,,,5,,,1"},   {"eve", 20, "1,,,3,,,0,,,20,,,1"},
  };
  // The first field of the prefix is the ball that a wish is matched against, so it is set here
  // along with the level.
  for (const Seeded& s : pool) {
    Record record = MakeRecord(s.device, "Kicker", s.level);
    record.prefix = s.prefix;
    ASSERT_TRUE(store->AddRecord(record, &error)) << error;
  }
  // Gathers the devices that 120 draws reach. With at most three candidates per wish that is
  // enough to see each of them, so the result can be compared as an exact set.
  auto seen = [&](const RecordWish& wish) {
    std::set<std::string> devices;
    for (int i = 0; i < 120; ++i) {
      auto record = store->RandomRecordNear("me", wish, &error);
      EXPECT_EQ(error, "");
      if (record) devices.insert(record->deviceId);
    }
    return devices;
  };
  using Devices = std::set<std::string>;
  // The band includes both ends, and an empty list of balls accepts any. cat at 9 and eve at 20
  // are outside it, and "me" at 5 is left out as the asker.
  EXPECT_EQ(seen({4, 6, {}}), (Devices{"ann", "bob", "dan"}));
  // Ball 1 must not match a header starting "10,".
  EXPECT_EQ(seen({4, 6, {0, 1, 2, 3}}), (Devices{"ann"}));
  EXPECT_EQ(seen({4, 6, {10}}), (Devices{"dan"}));
  // The widest band leaves the choice to the ball alone: eve's prefix starts "1," and dan's "10,"
  // must not match.
  EXPECT_EQ(seen({0, 100, {1}}), (Devices{"eve"}));
  // The pool has levels 9 and 20 but none between, so the band is not widened to find an opponent.
  EXPECT_EQ(seen({10, 19, {}}), Devices{});
  ASSERT_TRUE(store->SetBanned("ann", true, kNow, &error));
  // ann was the one match for ball 3 in this band. With her banned, the asker's own record also
  // fits but must still not be offered.
  EXPECT_EQ(seen({4, 6, {3}}), Devices{});
}

TEST_P(Records, EmptyPoolGivesNoRecord) {
  std::string error;
  EXPECT_FALSE(store->RandomRecord("me", &error));
  EXPECT_EQ(error, "");
  // The count is a real 0; a failed read would give an empty result, which does not equal 0.
  EXPECT_EQ(store->CountRecords(&error), 0);
}

TEST_P(Records, MoreOfOnePlayerLeaveOutTheGivenRecordNewestFirst) {
  std::string error;
  std::vector<std::int64_t> ids;
  for (const char* device : {"p", "q", "p", "p", "q", "p", "p"}) {
    // The ids are kept in the order of adding, so the index in this list stands for the age of the
    // record.
    ids.push_back(*store->AddRecord(MakeRecord(device), &error));
  }
  // p's records: ids[0], ids[2], ids[3], ids[5], ids[6].
  auto more = store->MoreRecordsOfPlayer(ids[3], 3, &error);
  ASSERT_TRUE(more) << error;
  std::vector<std::int64_t> got;
  for (const Record& r : *more) got.push_back(r.id);
  EXPECT_EQ(got, (std::vector<std::int64_t>{ids[6], ids[5], ids[2]}));

  EXPECT_EQ(store->MoreRecordsOfPlayer(ids[1], 3, &error)->size(), 1u);  // q's other one
  // An id that no record has gives an empty list, not an error.
  EXPECT_TRUE(store->MoreRecordsOfPlayer(ids.back() + 100, 3, &error)->empty());
  EXPECT_TRUE(store->MoreRecordsOfPlayer(ids[3], 0, &error)->empty());
  ASSERT_TRUE(store->SetBanned("p", true, kNow, &error));
  // A ban hides the player's records from this list, while the counts below still include them.
  EXPECT_TRUE(store->MoreRecordsOfPlayer(ids[3], 3, &error)->empty());

  // All seven, five of p's and two of q's, although p is banned.
  EXPECT_EQ(store->CountRecords(&error), 7);
  EXPECT_EQ(store->CountRecordsOfDevice("q", &error), 2);
  // q added ids[1] and then ids[4], so the later one is the latest.
  EXPECT_EQ(store->LatestRecordOfDevice("q", &error)->id, ids[4]);
  EXPECT_FALSE(store->LatestRecordOfDevice("nobody", &error));
  EXPECT_EQ(store->FindRecord(ids[1], &error)->deviceId, "q");
}

class Wins : public StoreTest {};

TEST_P(Wins, StandingsAndTopDeviceAreCountedPerWeek) {
  std::string error;
  // Rounds down to a whole number of weeks. kNow is already one, so this equals kNow, but the line
  // keeps the test right for any other time.
  const std::int64_t thisWeek = kNow - kNow % kWeek;
  const std::int64_t lastWeek = thisWeek - kWeek;
  struct Win {
    const char* device;
    int region;
    std::int64_t week;
    int times;
  };
  // This week's wins by region: region 3 has 4 + 20 = 24, region 2 has 9 + 6 = 15, region 0 has 9.
  // Last week regions 1 and 3 tie at 7, and so do cat and dan.
  const Win wins[] = {
      {"ann", 2, thisWeek, 9},  {"bob", 2, thisWeek, 6}, {"bob", 0, thisWeek, 9},
      {"cat", 3, thisWeek, 4},  {"cat", 1, lastWeek, 7}, {"dan", 3, lastWeek, 7},
      {"eve", 3, thisWeek, 20},
  };
  for (const Win& w : wins) {
    // Each AddWin counts one win, so a total is reached by repeating the call.
    for (int i = 0; i < w.times; ++i)
      ASSERT_TRUE(store->AddWin(w.device, w.region, w.week, &error)) << error;
  }
  auto standings = [&](std::int64_t week) {
    std::vector<std::pair<int, std::int64_t>> out;
    auto standings = store->WeekStandings(week, &error);
    EXPECT_TRUE(standings) << error;
    if (standings) {
      for (const RegionWins& r : *standings) out.emplace_back(r.region, r.wins);
    }
    return out;
  };
  using Pairs = std::vector<std::pair<int, std::int64_t>>;
  // Most wins first. Region 1 has none this week and is left out instead of listed with 0; the
  // caller has to fill it in.
  EXPECT_EQ(standings(thisWeek), (Pairs{{3, 24}, {2, 15}, {0, 9}}));
  EXPECT_EQ(standings(lastWeek), (Pairs{{1, 7}, {3, 7}}));  // a tie: lower region first
  EXPECT_TRUE(store->WeekStandings(thisWeek + kWeek, &error)->empty());

  auto top = store->TopDeviceOfWeek(thisWeek, &error);
  ASSERT_TRUE(top) << error;
  EXPECT_EQ(top->deviceId, "eve");
  EXPECT_EQ(top->wins, 20);
  EXPECT_EQ(store->TopDeviceOfWeek(lastWeek, &error)->deviceId, "cat");  // tie: lower id
  ASSERT_TRUE(store->SetBanned("eve", true, kNow, &error));
  top = store->TopDeviceOfWeek(thisWeek, &error);
  // Wins are summed per device before they are compared. By single regions, ann's 9 and bob's 9
  // would tie.
  EXPECT_EQ(top->deviceId, "bob");  // 6 + 9 across two regions
  EXPECT_EQ(top->wins, 15);
  // A week without wins has no top device, which is again an empty result without an error.
  EXPECT_FALSE(store->TopDeviceOfWeek(thisWeek + kWeek, &error));
  EXPECT_EQ(error, "");

  EXPECT_EQ(store->WinsOfDevice("cat", thisWeek, &error), 4);
  // 4 this week and 7 last week, over two regions.
  EXPECT_EQ(store->TotalWinsOfDevice("cat", &error), 11);
  EXPECT_EQ(store->TotalWinsOfDevice("nobody", &error), 0);
}

TEST_P(Wins, WinsAddedAtOnceFromTwoStoresAreAllCounted) {
  std::string error;
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  // More threads than a store has connections: the rest wait their turn.
  OnThreads(20, [&](int t) {
    for (int i = 0; i < 6; ++i) {
      std::string why;
      // Each thread writes through one store and reads through the other, so both stores carry
      // reads and writes at the same time.
      EXPECT_TRUE((t % 2 ? *other : *store).AddWin("dev", 1, kNow, &why)) << why;
      EXPECT_TRUE((t % 2 ? *store : *other).WinsOfDevice("dev", kNow, &why)) << why;
    }
  });
  // 20 threads with 6 wins each. A count that was read, raised and written back without protection
  // would lose some and end below 120.
  EXPECT_EQ(store->WinsOfDevice("dev", kNow, &error), 120);
}

class Scores : public StoreTest {};

TEST_P(Scores, KeepHighestAndKeepLatestMeetTheStoredScore) {
  std::string error;
  struct Post {
    ScoreRule rule;
    std::int64_t score;
    bool changed;
    std::int64_t stored;
  };
  // The posts run in order against one stored score. An equal score is no improvement, so the
  // second 7 changes nothing, while under kKeepLatest a 3 replaces the 9 although it is lower.
  const Post posts[] = {
      {ScoreRule::kKeepHighest, 7, true, 7},  {ScoreRule::kKeepHighest, 7, false, 7},
      {ScoreRule::kKeepHighest, 5, false, 7}, {ScoreRule::kKeepHighest, 9, true, 9},
      {ScoreRule::kKeepLatest, 3, true, 3},   {ScoreRule::kKeepLatest, 12, true, 12},
  };
  std::int64_t now = kNow;
  for (const Post& p : posts) {
    // The rule comes with each call and is not tied to the board: board 3 is used with both rules
    // here. The result tells whether the stored score changed.
    EXPECT_EQ(store->PostScore("dev", "Kicker", "Kickvale", 3, p.score, p.rule, ++now, &error),
              p.changed)
        << p.score << error;
    EXPECT_EQ(store->ScoreOf("dev", "Kickvale", 3, &error)->score, p.stored) << p.score;
  }
  // A score belongs to one device, game and board together, so another board or another game has
  // none.
  EXPECT_FALSE(store->ScoreOf("dev", "Kickvale", 4, &error));
  EXPECT_FALSE(store->ScoreOf("dev", "Other", 3, &error));
}

TEST_P(Scores, TopOfABoardIsBestFirstWithoutBannedDevices) {
  std::string error;
  struct Post {
    const char* device;
    const char* game;
    int board;
    std::int64_t score;
  };
  // Board 2 and the other game hold the largest scores, 500 and 1000, so a list that mixed boards
  // or games would show them at the top. a and c tie at 50.
  const Post posts[] = {
      {"a", "Kickvale", 1, 50}, {"b", "Kickvale", 1, 80},  {"c", "Kickvale", 1, 50},
      {"d", "Kickvale", 1, 99}, {"e", "Kickvale", 2, 500}, {"f", "Other", 1, 1000},
      {"g", "Kickvale", 1, 10},
  };
  std::int64_t now = kNow;
  for (const Post& p : posts) {
    // The time rises with each post, so a reaches 50 two seconds before c and the tie has a
    // definite order.
    ASSERT_TRUE(store->PostScore(p.device, std::string("name ") + p.device, p.game, p.board,
                                 p.score, ScoreRule::kKeepLatest, ++now, &error))
        << error;
  }
  // d leads the board with 99 until now. The ban must take it out before the limit is applied, or
  // three places would show two names.
  ASSERT_TRUE(store->SetBanned("d", true, kNow, &error));
  auto top = store->TopScores("Kickvale", 1, 3, &error);
  ASSERT_TRUE(top) << error;
  std::vector<std::string> order;
  for (const ScoreEntry& e : *top) order.push_back(e.name + "=" + std::to_string(e.score));
  // Equal scores: the one reached first ranks first.
  EXPECT_EQ(order, (std::vector<std::string>{"name b=80", "name a=50", "name c=50"}));
  // A limit larger than the board gives what there is: a, b, c and g.
  EXPECT_EQ(store->TopScores("Kickvale", 1, 100, &error)->size(), 4u);
  EXPECT_TRUE(store->TopScores("Kickvale", 9, 10, &error)->empty());
  EXPECT_TRUE(store->TopScores("Kickvale", 1, 0, &error)->empty());
}

TEST_P(Scores, RateLimitCountsUsesPerWindow) {
  std::string error;
  struct Use {
    std::int64_t at;
    bool allowed;
  };
  // Three uses a minute.
  const Use uses[] = {
      {kNow, true},      {kNow + 1, true},  {kNow + 2, true},  {kNow + 59, false},
      {kNow + 60, true}, {kNow + 61, true}, {kNow + 62, true}, {kNow + 63, false},
      {kNow + 10, true},  // the clock went back: a new window
  };
  // A window opens with its first use and lasts 60 seconds: kNow + 59 is still in the first one
  // and is a fourth use, kNow + 60 opens the next. Three uses later kNow + 63 is refused again.
  for (const Use& u : uses) {
    EXPECT_EQ(store->TakeRate("dev", "post", u.at, 60, 3, &error), u.allowed)
        << u.at - kNow << error;
  }
  EXPECT_EQ(store->TakeRate("dev", "other bucket", kNow + 63, 60, 3, &error), true);
  EXPECT_EQ(store->TakeRate("dev2", "post", kNow + 63, 60, 3, &error), true);
}

class Texts : public StoreTest {};

// Whatever bytes a client sends come back as they went in, and nothing in
// them is ever read as SQL.
TEST_P(Texts, SqlLookingAndOddBytesAreStoredVerbatim) {
  // The text with a NUL inside is built with its length, 3 + 1 + 6 = 10, because a string made
  // from the bare literal would end at the NUL. The empty text and the long one test the two ends
  // of the size range.
  const std::string texts[] = {
      "Robert'); DROP TABLE records;--",
      "a;b;c",
      "\"quoted\" and 'single'",
      "$1 ?1 :name @x %27 \\x00",
      "1 OR 1=1",
      std::string("nul\0inside", 10),
      "\xff\xfe not UTF-8",
      "K\xc3\xa9vin \xf0\x9f\x8f\x88",
      "",
      std::string(10000, 'x'),
  };
  std::string error;
  for (const std::string& text : texts) {
    // Shortened, so that a failure with the 10000-character text stays readable.
    SCOPED_TRACE(text.substr(0, 40));
    // The added letter keeps the id from being empty while the odd bytes still pass through a key
    // column.
    const std::string device = "d" + text;
    Record record = MakeRecord(device, text);
    record.prefix = text;
    // The extra "!" makes the action differ from the prefix, so the two cannot be swapped
    // unnoticed.
    record.action = text + "!";
    auto id = store->AddRecord(record, &error);
    ASSERT_TRUE(id) << error;
    auto back = store->FindRecord(*id, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->deviceId, device);
    EXPECT_EQ(back->name, text);
    EXPECT_EQ(back->prefix, text);
    EXPECT_EQ(back->action, text + "!");

    // Here the text is both key and value, so it has to survive being looked up as well as being
    // stored.
    ASSERT_TRUE(store->SetTune("T" + text, text, &error)) << error;
    ASSERT_TRUE(
        store->PostScore(device, text, "g" + text, 1, 5, ScoreRule::kKeepLatest, kNow, &error));
    auto score = store->ScoreOf(device, "g" + text, 1, &error);
    ASSERT_TRUE(score) << error;
    EXPECT_EQ(score->name, text);
    auto checkIn = store->CheckInDevice(device, kNow, &error);
    ASSERT_TRUE(checkIn) << error;
    EXPECT_EQ(checkIn->device.id, device);
    // A quote added to the id must make a different id that nobody has. If it were read as SQL,
    // the lookup would fail or find something.
    EXPECT_FALSE(store->FindDevice(device + "'", &error));
  }
  auto tunes = store->Tunes(&error);
  ASSERT_TRUE(tunes) << error;
  std::map<std::string, std::string> byName(tunes->begin(), tunes->end());
  for (const std::string& text : texts) EXPECT_EQ(byName.at("T" + text), text);
  const auto count = std::size(texts);
  // One record for each of the ten texts: none was lost, merged with another or deleted by a text
  // taken as a command.
  EXPECT_EQ(store->CountRecords(&error), static_cast<std::int64_t>(count));
  // The same holds for the devices, so no two of the odd ids were treated as equal.
  EXPECT_EQ(store->Stats(&error)->devices, static_cast<std::int64_t>(count));
}

class Tunes : public StoreTest {};

TEST_P(Tunes, SetReplaceAndClear) {
  std::string error;
  ASSERT_TRUE(store->SetTune("TuneWind", "0.9", &error)) << error;
  // Setting a name again replaces its value; the list below has one TuneWind, with 0.5.
  ASSERT_TRUE(store->SetTune("TuneWind", "0.5", &error)) << error;
  ASSERT_TRUE(store->SetTune("Alpha", "1", &error)) << error;
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // Sorted by name: Alpha comes first although it was set last.
  EXPECT_EQ(*store->Tunes(&error), (Pairs{{"Alpha", "1"}, {"TuneWind", "0.5"}}));
  ASSERT_TRUE(store->ClearTune("Alpha", &error)) << error;
  // Clearing a name that was never set succeeds, so the caller need not look first.
  ASSERT_TRUE(store->ClearTune("Never set", &error)) << error;
  EXPECT_EQ(*store->Tunes(&error), (Pairs{{"TuneWind", "0.5"}}));
}

class Schema : public StoreTest {};

TEST_P(Schema, ReopeningAnExistingDatabaseChangesNothing) {
  std::string error;
  ASSERT_TRUE(store->CheckInDevice("dev", kNow, &error)) << error;
  ASSERT_TRUE(store->AddRecord(MakeRecord("dev"), &error)) << error;
  ASSERT_TRUE(store->SetTune("TuneWind", "0.8", &error)) << error;
  const auto before = *store->Stats(&error);
  EXPECT_EQ(before.schemaVersion, 1);
  // Closed before the others open, so they start on the data as it was left on disk or on the
  // server.
  store.reset();

  // Several servers starting at once on the existing database.
  std::vector<std::unique_ptr<Store>> opened(4);
  OnThreads(4, [&](int t) {
    std::string why;
    opened[t] = home->Open(&why);
    EXPECT_TRUE(opened[t]) << why;
  });
  for (auto& s : opened) {
    ASSERT_TRUE(s);
    // The earlier rows are still there once each, so opening neither cleared the tables nor ran
    // the first migration again.
    const auto after = *s->Stats(&error);
    EXPECT_EQ(after.schemaVersion, before.schemaVersion);
    EXPECT_EQ(after.devices, 1);
    EXPECT_EQ(after.records, 1);
    EXPECT_EQ(after.tunes, 1);
  }
}

TEST_P(Schema, FreshDatabaseMigratesOnceWhenManyOpenAtOnce) {
  // A second fresh home: nothing opened it yet.
  std::string error;
  bool unavailable = false;
  // The fixture's own home will not do, because SetUp has already opened a store on it and so
  // created its tables.
  auto fresh = testing::TestStoreHome::Create(GetParam(), &error, &unavailable);
  ASSERT_TRUE(fresh) << error;
  std::vector<std::unique_ptr<Store>> opened(6);
  // All six may find the database empty at the same moment. One has to create the tables while the
  // others wait or notice, and none may fail for having come second.
  OnThreads(6, [&](int t) {
    std::string why;
    opened[t] = fresh->Open(&why);
    EXPECT_TRUE(opened[t]) << why;
  });
  for (auto& s : opened) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->SchemaVersion(&error), 1) << error;
  }
  // The stores are closed before `fresh` is destroyed, since its destructor removes the database
  // they are using.
  opened.clear();
}

TEST_P(Schema, ADatabaseOfALaterVersionIsRefused) {
  std::string error;
  store.reset();
  // Changed from outside any store, because a store would not write a version it does not know. 99
  // stands for a database that a newer server has already upgraded.
  ASSERT_TRUE(home->Execute("UPDATE schema_version SET version = 99", &error)) << error;
  EXPECT_FALSE(home->Open(&error));
  // The message must name the version found, so whoever starts the server can see why it stopped.
  EXPECT_NE(error.find("99"), std::string::npos) << error;
}

class SharedDatabase : public StoreTest {};

// Two server processes on one database serve the same data.
TEST_P(SharedDatabase, TwoStoresSeeEachOthersWrites) {
  std::string error;
  auto other = home->Open(&error);
  ASSERT_TRUE(other) << error;
  auto checkIn = store->CheckInDevice("dev", kNow, &error);
  ASSERT_TRUE(checkIn) << error;
  auto seen = other->FindDevice("dev", &error);
  ASSERT_TRUE(seen) << error;
  // The code was drawn by one store and is read through the other, so it must come from the
  // database and not from memory.
  EXPECT_EQ(seen->friendCode, checkIn->device.friendCode);

  auto id = other->AddRecord(MakeRecord("someone"), &error);
  ASSERT_TRUE(id) << error;
  // There is one record in the pool and the asker does not own it, so the random pick has a single
  // possible result.
  EXPECT_EQ(store->RandomRecord("dev", &error)->id, *id);

  ASSERT_TRUE(store->AddGrant("dev", kGold, 100, kNow, &error));
  EXPECT_EQ(other->TakeGrant("dev", kGold, kNow, &error)->amount, 100);
  // The grant was taken through the other store, so this one must find it delivered and not hand
  // it out again.
  EXPECT_FALSE(store->TakeGrant("dev", kGold, kNow, &error));

  ASSERT_TRUE(other->SetBanned("dev", true, kNow, &error));
  // A ban set on one server has to take effect on the other at once, without a restart or a
  // waiting time.
  EXPECT_TRUE(store->FindDevice("dev", &error)->banned);
  ASSERT_TRUE(store->SetTune("TuneWind", "0.1", &error));
  // The same goes for tunes: the new value is read straight after it was written elsewhere.
  EXPECT_EQ(other->Tunes(&error)->at(0).second, "0.1");
}

TEST_P(SharedDatabase, StatsCountWhatIsStored) {
  std::string error;
  ASSERT_TRUE(store->CheckInDevice("a", kNow, &error));
  auto b = store->CheckInDevice("b", kNow, &error);
  ASSERT_TRUE(b);
  // c never checks in; the ban creates its device, which makes three devices with a and b.
  ASSERT_TRUE(store->SetBanned("c", true, kNow, &error));
  ASSERT_TRUE(store->AddFriend("a", b->device.friendCode, kNow, &error));
  ASSERT_TRUE(store->AddGrant("a", kGold, 5, kNow, &error));
  ASSERT_TRUE(store->AddGrant("a", kGold, 6, kNow, &error));
  // Takes one of the two grants, so one counts as delivered and the other as pending.
  ASSERT_TRUE(store->TakeGrant("a", kGold, kNow, &error));
  ASSERT_TRUE(store->AddRecord(MakeRecord("a"), &error));
  ASSERT_TRUE(store->AddWin("a", 1, kNow, &error));
  // A second win by the same device in the same region and week: the total counts wins, not rows
  // or devices, and must give 2.
  ASSERT_TRUE(store->AddWin("a", 1, kNow, &error));
  ASSERT_TRUE(store->PostScore("a", "A", "Kickvale", 1, 3, ScoreRule::kKeepLatest, kNow, &error));
  ASSERT_TRUE(store->SetTune("TuneWind", "1", &error));
  auto stats = store->Stats(&error);
  ASSERT_TRUE(stats) << error;
  EXPECT_EQ(stats->devices, 3);
  EXPECT_EQ(stats->bannedDevices, 1);
  EXPECT_EQ(stats->records, 1);
  EXPECT_EQ(stats->pendingGrants, 1);
  EXPECT_EQ(stats->deliveredGrants, 1);
  EXPECT_EQ(stats->friendLinks, 1);
  EXPECT_EQ(stats->tunes, 1);
  EXPECT_EQ(stats->scores, 1);
  EXPECT_EQ(stats->wins, 2);
  EXPECT_EQ(stats->schemaVersion, 1);
}

// GoogleTest runs a TEST_P suite only where it is instantiated, so a new fixture class needs its
// own line here. Each line runs its suite once on SQLite and once on PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Stores, Devices, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Friends, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Grants, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Records, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Wins, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Scores, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Texts, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Tunes, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, Schema, testing::AllStoreKinds(), testing::StoreKindName);
INSTANTIATE_TEST_SUITE_P(Stores, SharedDatabase, testing::AllStoreKinds(), testing::StoreKindName);

}  // namespace
}  // namespace kv::server
