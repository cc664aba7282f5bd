// Remotes and the tuning store on answers the test gives (a fake web
// layer): the sync's answers, the server clock across pauses, every status
// and grant code of the check-in, its limit, and the tuning values' rules.
// remotes_server_test.cpp runs the same against a real server.
#include <gtest/gtest.h>

#include "engine/behaviour.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "menus/script_caller.h"
#include "online/remotes.h"
#include "online/tunes.h"
#include "platform/headless/headless_backend.h"
#include "storage/saver.h"
#include "tests/online/fake_web.h"
#include "tests/support/scratch_dir.h"

namespace kv {
namespace {

using testing::FakeWeb;

// The menu object: what it was sent, in order.
class Listener : public Behaviour {
 public:
  void OnAwake() override {
    for (const char* name : {"RemoteServerSyncSucceeded", "RemoteServerSyncFailed", "ProcessRemotePrizes",
                             "CheckUnlocksCompleted", "RemoteGameData"}) {
      On(name, [this, name = std::string(name)](const Message& m) {
        std::string heard = name;
        if (m.IsBool()) heard += m.Bool() ? "(true)" : "(false)";
        if (m.IsText()) heard += "(" + m.Text() + ")";
        this->heard.push_back(heard);
      });
    }
  }
  std::vector<std::string> heard;
};

constexpr std::int64_t kTime = 1700000000;

class RemotesTest : public ::testing::Test {
 protected:
  RemotesTest()
      : engine(EngineOptions{.dataDirectory = dir.Path(), .assetsDirectory = {}}),
        saver(engine),
        remotes(engine.GetLog(), saver, web, address, device) {
    saver.Open();
    Node& camera = engine.GetScene().CreateNode("Camera");
    menus = &camera.Add<Listener>();
    engine.GetEvents().SetCapture(true);
    engine.GetLog().SetCapture(true);
    tunes.SetEvents(&engine.GetEvents());
    tunes.InitializeTunes([](TuneStore& s) { s.TuneAdd("TuneWind", 0.7f); });
    remotes.Bind({engine.GetClock(), &camera, [] { return std::string("unit.device"); }, &tunes,
                  &engine.GetEvents(), false});
    remotes.SetPopularityHook([this] { ++popularityCalls; });
    device.SetNow(DateTime{std::chrono::seconds{kTime}});
  }

  // Game time moves on by `seconds` in frames of a quarter second.
  void Play(double seconds) {
    device.SetFrameTime(0.25f);
    for (double t = 0; t < seconds - 1e-9; t += 0.25) engine.RunFrame(device);
  }
  // Answers the last check-in with `body` and lets the frame see it.
  void CheckInAnswered(const std::string& body) {
    remotes.CheckUnlocks();
    FakeWeb::Answer(*web.Last("checkUnlocks.php"), body);
    remotes.Update(0);
  }
  std::vector<nlohmann::json> CheckInEvents() {
    std::vector<nlohmann::json> found;
    for (const auto& e : engine.GetEvents().Captured()) {
      if (e["event"] == "checkin") found.push_back(e);
    }
    return found;
  }
  bool Logged(std::string_view text) {
    for (const LogLine& line : engine.GetLog().Lines()) {
      if (line.text == text) return true;
    }
    return false;
  }

  test::ScratchDir dir{"kv-remotes"};
  Engine engine;
  Saver saver;
  FakeWeb web;
  ServerAddress address{"https://server.test"};
  HeadlessBackend device;
  TuneTable table{engine.GetLog()};
  TuneStore tunes{engine.GetLog(), saver, table};
  Remotes remotes;
  Listener* menus = nullptr;
  int popularityCalls = 0;
};

// "1" and a number sync; another first part, one part, three parts or an
// error fail (clearing the synced state a store set before).
TEST_F(RemotesTest, TheSyncsAnswersSyncOrFail) {
  struct Case {
    std::string body, error;
    bool synced;
  };
  const std::vector<Case> cases = {
      {"1:1700000123", "", true},   {"2:1700000123", "", false}, {"1700000123", "", false},
      {"1:1700000123:9", "", false}, {"1:1700000123", "Timeout was reached", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body + " " + c.error);
    remotes.StoreServerTime("5");
    ASSERT_TRUE(remotes.ServerTimeSynced());
    menus->heard.clear();
    remotes.ResyncServerTime();
    FakeWeb::Sent& sent = *web.Last("firstScript.php");
    EXPECT_EQ(sent.url, "https://server.test/System/Kickvale/firstScript.php?unit.device");
    EXPECT_EQ(sent.options.transportLimit, Remotes::kUnlimitedTransport);
    remotes.Update(100);  // no limit of the game's own
    EXPECT_EQ(remotes.SyncsInFlight(), 1);
    FakeWeb::Answer(sent, c.body, c.error);
    remotes.Update(0);
    EXPECT_EQ(remotes.ServerTimeSynced(), c.synced);
    EXPECT_EQ(menus->heard, std::vector<std::string>{c.synced ? "RemoteServerSyncSucceeded" : "RemoteServerSyncFailed"});
    if (c.synced) {
      EXPECT_EQ(remotes.LastServerTime().time_since_epoch().count(), 1700000123);
    }
  }
  // A time that is not a whole number is ignored: nothing changes.
  remotes.StoreServerTime("77");
  remotes.StoreServerTime("12.5");
  remotes.StoreServerTime("99999999999999999999");
  EXPECT_EQ(remotes.LastServerTime().time_since_epoch().count(), 77);
}

TEST_F(RemotesTest, TheServerTimeRunsOnGameTimeFromTheLastSync) {
  EXPECT_EQ(remotes.ServerTime().time_since_epoch().count(), kTime);  // unsynced: the device's
  EXPECT_TRUE(remotes.UsesServerTime());
  Play(2.5);
  remotes.StoreServerTime("1000000");
  EXPECT_EQ(remotes.ServerTimeReverifySubtraction(), 2);  // 2.5 rounds to the even 2
  Play(10);
  device.AdvanceNow(std::chrono::seconds(500));  // the device's clock is not asked
  EXPECT_EQ(remotes.ServerTime().time_since_epoch().count(), 1000000 + 10);
}

// A pause of 90 s resyncs and checks in again; one of 30 s does not, two
// add up; a clock moved back adds nothing.
TEST_F(RemotesTest, PausesAddUpToAResyncAndACheckIn) {
  remotes.StoreServerTime(std::to_string(kTime));
  auto pause = [&](int seconds) {
    remotes.OnPause();
    device.AdvanceNow(std::chrono::seconds(seconds));
    remotes.OnResume();
  };
  pause(30);
  EXPECT_EQ(remotes.SupplementalServerSeconds(), 30);
  EXPECT_EQ(web.Count("firstScript.php"), 0);
  pause(-100);
  EXPECT_EQ(remotes.SupplementalServerSeconds(), 30);
  pause(30);
  EXPECT_EQ(web.Count("firstScript.php"), 1);
  EXPECT_EQ(web.Count("checkUnlocks.php"), 1);
  // The seconds paused are server time that passed.
  EXPECT_EQ(remotes.ServerTime().time_since_epoch().count(), kTime + 60);
  FakeWeb::Answer(*web.Last("firstScript.php"), "1:" + std::to_string(kTime + 600));
  remotes.Update(0);
  EXPECT_EQ(remotes.SupplementalServerSeconds(), 0);
  pause(90);
  EXPECT_EQ(web.Count("firstScript.php"), 2);
  EXPECT_EQ(web.Count("checkUnlocks.php"), 2);
}

TEST_F(RemotesTest, PausesCountOnlyOnceTheServerClockIsUsedAndResyncOnlyWhenSynced) {
  remotes.OnPause();
  device.AdvanceNow(std::chrono::seconds(90));
  remotes.OnResume();
  EXPECT_EQ(remotes.SupplementalServerSeconds(), 0);
  (void)remotes.ServerTime();  // used, but never synced
  remotes.OnPause();
  device.AdvanceNow(std::chrono::seconds(90));
  remotes.OnResume();
  EXPECT_EQ(remotes.SupplementalServerSeconds(), 90);
  EXPECT_EQ(web.Count("firstScript.php"), 0);
}

// Each answer of the check-in and what it leaves: the table's examples and
// the codes around them.
TEST_F(RemotesTest, EveryStatusAndGrantCodeOfTheCheckIn) {
  struct Case {
    std::string answer;
    bool ok;                  // the check-in completed with success
    bool chained;             // a grant: another check-in started, none completed
    std::string code, secret; // kept ("" nothing kept)
    int popularity = 0, friends = 0;
    bool banned = false;
    int gold = 0, second = 0;
    std::int64_t time = 0;  // the server time stored (0: none)
    int tuneOffset = 0;
  };
  const std::string t = std::to_string(kTime);
  const std::vector<Case> cases = {
      {"2:ABC123:secret2:7:0.5", true, false, "ABC123", "secret2", 54, 7, false, 0, 0, 0, 4},
      {"2:ABC123:secret2:13", true, false, "ABC123", "secret2", 100, 13, false, 0, 0, 0, 4},
      {"2:ABC123:secret2", true, false, "ABC123", "secret2", 0, 0, false, 0, 0, 0, 3},
      {"1:ABC123:s1:0.5", true, false, "ABC123", "s1", 0, 0, false, 0, 0, 0, 3},
      {"3:ABC123:s3:" + t + ":0.5", true, false, "ABC123", "s3", 0, 0, false, 0, 0, kTime, 4},
      {"69:ABC123:s69:" + t, true, false, "ABC123", "s69", 0, 0, true, 0, 0, kTime, 4},
      {"70:ABC123:s70:" + t, true, false, "ABC123", "s70", 0, 0, false, 0, 0, kTime, 4},
      {"-69:ABC123:sm:" + t, true, false, "ABC123", "sm", 0, 0, false, 0, 0, kTime, 4},
      {"-70:ABC123:sm:" + t, true, false, "ABC123", "sm", 0, 0, true, 0, 0, kTime, 4},
      {"10:ABC123:s10:" + t + ":0,5,7,0,x:data:0.5", true, false, "ABC123", "s10", 0, 0, false, 5, 7, kTime, 6},
      {"9:50,3", false, true, "", "", 0, 0, false, 50, 3, 0, 0},
      {"9:50", false, true, "", "", 0, 0, false, 50, 0, 0, 0},
      {"6:250", false, true, "", "", 0, 0, false, 250, 0, 0, 0},
      {"7:4", false, true, "", "", 0, 0, false, 0, 4, 0, 0},
      {"6:-5", false, true, "", "", 0, 0, false, 0, 0, 0, 0},
      // A friend code that is not six characters: nothing kept, a failure.
      {"3:ABC12:s:" + t, false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      {"2:ABC123:s:many", false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      {"2:ABC123:s:-3", false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      // Amounts past the ten delivery slots are not read.
      {"10:ABC123:s10:" + t + ":0,1,1,1,1,1,1,1,1,1,1,1,1,1:data", true, false, "ABC123", "s10", 0, 0, false, 1, 1,
       kTime, 6},
      {"12:ABC123:s:" + t, false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      {"x:ABC123:s:" + t, false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      {"3", false, false, "", "", 0, 0, false, 0, 0, 0, 0},
      {"", false, false, "", "", 0, 0, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    for (const char* key : {"code", "Secret", "Popularity", "NumberOfFriendsWhoEnteredYourCode", "Banned",
                            "PDelivery0", "PDelivery1"}) {
      saver.Set(key, "");
    }
    // A ban stands unless the answer lifts it.
    const bool bannedBefore = c.answer.rfind("70:", 0) == 0 || c.answer.rfind("-70:", 0) == 0;
    saver.Set("Banned", bannedBefore);
    remotes.ServerSyncFailed();
    menus->heard.clear();
    popularityCalls = 0;
    const int checkInsBefore = web.Count("checkUnlocks.php");
    const std::size_t eventsBefore = CheckInEvents().size();

    CheckInAnswered(c.answer);

    EXPECT_EQ(saver.Get("code"), c.code);
    EXPECT_EQ(saver.Get("Secret"), c.secret);
    EXPECT_EQ(saver.GetInt("Popularity"), c.popularity);
    EXPECT_EQ(saver.GetInt("NumberOfFriendsWhoEnteredYourCode"), c.friends);
    EXPECT_EQ(popularityCalls, c.friends > 0 ? 1 : 0);
    EXPECT_EQ(saver.GetBoolean("Banned"), c.banned);
    EXPECT_EQ(saver.GetInt("PDelivery0"), c.gold);
    EXPECT_EQ(saver.GetInt("PDelivery1"), c.second);
    EXPECT_EQ(remotes.ServerTimeSynced(), c.time != 0);
    if (c.time) {
      EXPECT_EQ(remotes.LastServerTime().time_since_epoch().count(), c.time);
    }
    if (c.chained) {
      EXPECT_EQ(web.Count("checkUnlocks.php"), checkInsBefore + 2);
      EXPECT_FALSE(remotes.FinishedCheckUnlocksProcess());
      EXPECT_EQ(CheckInEvents().size(), eventsBefore);
      continue;
    }
    EXPECT_EQ(web.Count("checkUnlocks.php"), checkInsBefore + 1);
    EXPECT_TRUE(remotes.FinishedCheckUnlocksProcess());
    ASSERT_EQ(CheckInEvents().size(), eventsBefore + 1);
    const nlohmann::json event = CheckInEvents().back();
    EXPECT_EQ(event["ok"], c.ok);
    std::optional<int> code = ParseInt(SplitAt(c.answer, ':')[0]);
    if (code) {
      EXPECT_EQ(event["status"], *code);
    } else {
      EXPECT_TRUE(event["status"].is_null());
    }
    if (c.ok) {
      EXPECT_EQ(remotes.TuneOffset(), c.tuneOffset);
      EXPECT_EQ(remotes.TuneData(), SplitAt(c.answer, ':'));
    }
    std::vector<std::string> expected;
    if (c.answer.rfind("10:", 0) == 0) expected.push_back("RemoteGameData(data)");
    if (c.time) expected.insert(expected.begin(), "RemoteServerSyncSucceeded");
    expected.push_back("ProcessRemotePrizes");
    expected.push_back(c.ok ? "CheckUnlocksCompleted(true)" : "CheckUnlocksCompleted(false)");
    if (!c.ok) expected.push_back("RemoteServerSyncFailed");
    EXPECT_EQ(menus->heard, expected);
  }
}

// A server that answers every check-in with a grant: the check-in gives up
// after its rounds instead of asking for ever.
TEST_F(RemotesTest, ACheckInThatOnlyEverGrantsGivesUp) {
  CheckInAnswered("6:1");
  for (int i = 0; i < Remotes::kMaxGrantRounds; ++i) {
    ASSERT_FALSE(remotes.FinishedCheckUnlocksProcess()) << i;
    FakeWeb::Answer(*web.Last("checkUnlocks.php"), "6:1");
    remotes.Update(0);
  }
  EXPECT_TRUE(remotes.FinishedCheckUnlocksProcess());
  ASSERT_FALSE(CheckInEvents().empty());
  EXPECT_EQ(CheckInEvents().back()["ok"], false);
  EXPECT_EQ(saver.GetInt("PDelivery0"), Remotes::kMaxGrantRounds + 1);
}

TEST_F(RemotesTest, ACheckInUnansweredForSixteenSecondsOfGameTimeFails) {
  remotes.CheckUnlocks();
  FakeWeb::Sent& sent = *web.Last("checkUnlocks.php");
  EXPECT_EQ(sent.url, "https://server.test/System/Kickvale/checkUnlocks.php?tag=unit.device&DeviceID=unit.device");
  for (int second = 0; second < 16; ++second) remotes.Update(1);
  EXPECT_FALSE(remotes.FinishedCheckUnlocksProcess());
  remotes.Update(0);
  EXPECT_TRUE(remotes.FinishedCheckUnlocksProcess());
  EXPECT_EQ(CheckInEvents().back()["ok"], false);
  EXPECT_TRUE(CheckInEvents().back()["status"].is_null());
  EXPECT_EQ(sent.request.use_count(), 1);  // let go: the layer drops it
  // An answer arriving after the limit changes nothing.
  FakeWeb::Answer(sent, "6:100");
  remotes.Update(0);
  EXPECT_EQ(saver.GetInt("PDelivery0"), 0);
}

TEST_F(RemotesTest, AGrantAddsToWhatWaitsAndBeyondTheStoresIntegerTheSlotStaysFull) {
  saver.Set("PDelivery0", 2147483000);
  CheckInAnswered("6:1000");
  EXPECT_EQ(saver.GetInt("PDelivery0"), 2147483647);
  remotes.RemoteAddPrize(10, 5);  // no such slot
  EXPECT_EQ(saver.Get("PDelivery10"), "");
}

// The messages wait for the menu object when it is not there yet.
TEST(RemotesWithoutMenusTest, MessagesWaitForTheMenuObject) {
  test::ScratchDir dir{"kv-remotes"};
  Engine engine(EngineOptions{.dataDirectory = dir.Path(), .assetsDirectory = {}});
  Saver saver(engine);
  saver.Open();
  FakeWeb web;
  ServerAddress address{"https://server.test"};
  HeadlessBackend device;
  Remotes remotes(engine.GetLog(), saver, web, address, device);
  Node& camera = engine.GetScene().CreateNode("Camera");
  NodeRef later = &camera;
  Listener* listener = nullptr;
  remotes.Bind({engine.GetClock(), NodeRef(), [] { return std::string("d"); }, nullptr, nullptr, false});
  int popularity = 0;
  remotes.SetPopularityHook([&] { ++popularity; });
  remotes.HandleUnlocks(SplitAt("2:ABC123:s:3", ':'));
  EXPECT_EQ(popularity, 0);
  listener = &camera.Add<Listener>();
  remotes.Bind({engine.GetClock(), later, [] { return std::string("d"); }, nullptr, nullptr, false});
  remotes.Update(0);
  EXPECT_EQ(popularity, 1);
  EXPECT_EQ(listener->heard, (std::vector<std::string>{"ProcessRemotePrizes", "CheckUnlocksCompleted(true)"}));
}

// The tuning store: defaults on the very first run, saved values after;
// the server's values in order, with their log lines.
TEST_F(RemotesTest, TheServersTuneIsUsedAndKept) {
  EXPECT_FLOAT_EQ(tunes.Tune("TuneWind"), 0.7f);
  CheckInAnswered("3:ABC123:s:" + std::to_string(kTime) + ":0.9");
  EXPECT_FLOAT_EQ(tunes.Tune("TuneWind"), 0.9f);
  EXPECT_FLOAT_EQ(saver.GetFloat("TuneWind"), 0.9f);
  nlohmann::json tune;
  for (const auto& e : engine.GetEvents().Captured()) {
    if (e["event"] == "tune") tune = e;
  }
  EXPECT_EQ(tune, (nlohmann::json{{"event", "tune"}, {"name", "TuneWind"}, {"value", 0.9}}));
  // Only the first status answer after the start is read.
  CheckInAnswered("3:ABC123:s:" + std::to_string(kTime) + ":0.4");
  EXPECT_FLOAT_EQ(tunes.Tune("TuneWind"), 0.9f);

  // The next start: the saved value before any answer.
  TuneTable next(engine.GetLog());
  TuneStore again(engine.GetLog(), saver, next);
  again.InitializeTunes([](TuneStore& s) { s.TuneAdd("TuneWind", 0.7f); });
  EXPECT_FLOAT_EQ(next.Tune("TuneWind"), 0.9f);
  EXPECT_TRUE(again.WaitingForServer());
}

TEST_F(RemotesTest, TheFirstRunTakesTheDefaultsWhateverIsSaved) {
  test::ScratchDir fresh{"kv-tunes"};
  Engine other(EngineOptions{.dataDirectory = fresh.Path(), .assetsDirectory = {}});
  Saver store(other);
  store.Open();
  store.Set("TuneWind", 0.2f);  // no "RefreshedTunes" yet
  TuneTable t(other.GetLog());
  TuneStore s(other.GetLog(), store, t);
  s.InitializeTunes([](TuneStore& st) { st.TuneAdd("TuneWind", 0.7f); });
  EXPECT_FLOAT_EQ(t.Tune("TuneWind"), 0.7f);
  EXPECT_FLOAT_EQ(store.GetFloat("TuneWind"), 0.7f);
  EXPECT_TRUE(store.GetBoolean("RefreshedTunes"));
}

TEST_F(RemotesTest, TuningMismatchesOnlyLog) {
  TuneTable t(engine.GetLog());
  TuneStore s(engine.GetLog(), saver, t);
  s.InitializeTunes([](TuneStore& st) {
    st.TuneAdd("TuneWind", 0.7f);
    st.TuneAdd("Greeting", std::string("hello"));
  });
  s.ParseServerTunes({"3", "x", "y"}, 3);
  EXPECT_TRUE(Logged("Game.InitializeTune() defined tune variables, but we didn't receive any back from server"));
  s.ParseServerTunes({"0.5"}, 0);
  EXPECT_TRUE(Logged("Game.InitializeTune() defined 2 tunes, but we received 1 from server"));
  EXPECT_FLOAT_EQ(s.Tune("TuneWind"), 0.7f);  // fewer values change nothing
  s.ParseServerTunes({"fast", "hi", "extra"}, 0);
  EXPECT_TRUE(Logged("Tuning variable named TuneWind is a number according to Game.InitializeTune(), but the "
                     "server variable couldn't be parsed"));
  EXPECT_TRUE(Logged("More server tunes than expected. Value: extra"));
  EXPECT_TRUE(Logged("Game.InitializeTune() defined 2 tunes, but we received 3 from server"));
  EXPECT_FLOAT_EQ(s.Tune("TuneWind"), 0.7f);
  EXPECT_EQ(s.TuneString("Greeting"), "hi");
  EXPECT_EQ(saver.Get("Greeting"), "hi");
  EXPECT_FLOAT_EQ(s.Tune("Nothing"), 0);
  EXPECT_TRUE(Logged("Tune key Nothing not present in Tunes dictionary"));
  EXPECT_EQ(s.TuneString("TuneWind"), "");
  EXPECT_TRUE(Logged("Tune key TuneWind not present in TunesStrings dictionary"));
}

}  // namespace
}  // namespace kv
