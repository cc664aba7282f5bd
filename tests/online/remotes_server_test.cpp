// The game's side of a real kickvale-server on loopback: the check-in's
// answers as the server gives them (status, grants, bans, friends), the
// sync, a claim and a score post through the game's own calls, and the
// game whole: a grant delivered once, a tune that reaches the match and is
// kept with the server down, and a server that never answers.
#include <gtest/gtest.h>

#include <thread>

#include "engine/engine.h"
#include "match/match_scene.h"
#include "menus/script_caller.h"
#include "online/remotes.h"
#include "online/server_board.h"
#include "online/tunes.h"
#include "platform/curl_web.h"
#include "platform/headless/headless_backend.h"
#include "sim/check_values.h"
#include "sim/text_codec.h"
#include "startup/game_app.h"
#include "storage/saver.h"
#include "tests/online/game_server.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/silent_server.h"

namespace kv {
namespace {

using testing::GameServer;
using testing::SilentServer;

constexpr auto kGuard = std::chrono::seconds(20);

// Remotes with the real web layer, on a store of its own.
class RemotesServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start());
    address.base = server.Url();
    saver.Open();
    remotes.Bind({engine.GetClock(), NodeRef(), [] { return std::string("server.device.1"); }, nullptr, nullptr,
                  false});
  }
  // Polls until nothing waits (a guard of 20 s of wall time, never reached).
  void Settle() {
    const auto guard = std::chrono::steady_clock::now() + kGuard;
    while ((remotes.CheckInsInFlight() + remotes.SyncsInFlight() + calls.Pending() > 0 || web.InFlight() > 0) &&
           std::chrono::steady_clock::now() < guard) {
      web.Poll();
      remotes.Update(1.0f / 60);
      calls.Update(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  void CheckIn() {
    remotes.CheckUnlocks();
    Settle();
  }

  GameServer server;
  test::ScratchDir dir{"kv-remotes-server"};
  Engine engine{EngineOptions{.dataDirectory = dir.Path(), .assetsDirectory = {}}};
  Saver saver{engine};
  CurlWeb web;
  ServerAddress address;
  HeadlessBackend device;
  Remotes remotes{engine.GetLog(), saver, web, address, device};
  WebScriptCaller calls{web, address};
  CheckKeys keys = *LoadCheckKeys(DevelopmentCheckKeysPath());
};

TEST_F(RemotesServerTest, TheServersAnswersFromFirstCheckInToBanGrantsAndFriends) {
  CheckIn();
  const std::string code = saver.Get("code");
  EXPECT_EQ(code.size(), 6u);
  EXPECT_NE(saver.Get("Secret"), "");
  EXPECT_TRUE(remotes.ServerTimeSynced());
  EXPECT_EQ(remotes.TuneData()[0], "3");
  EXPECT_EQ(remotes.TuneOffset(), 4);
  EXPECT_EQ(remotes.TuneData().size(), 5u);  // one tuning value: TuneWind's

  // Gold and the second currency: 9:50,3, then a status.
  ASSERT_EQ(server.Admin({"grant", "server.device.1", "50"}), 0);
  ASSERT_EQ(server.Admin({"grant", "server.device.1", "3", "--currency", "1"}), 0);
  ASSERT_EQ(server.Admin({"grant", "server.device.1", "4", "--currency", "2"}), 0);
  CheckIn();
  EXPECT_EQ(saver.GetInt("PDelivery0"), 50);
  EXPECT_EQ(saver.GetInt("PDelivery1"), 3);
  EXPECT_EQ(saver.GetInt("PDelivery2"), 4);  // from the 10 answer that followed
  EXPECT_TRUE(remotes.FinishedCheckUnlocksProcess());
  EXPECT_EQ(remotes.TuneData()[0], "10");
  CheckIn();
  EXPECT_EQ(saver.GetInt("PDelivery0"), 50);  // each grant once
  EXPECT_EQ(saver.GetInt("PDelivery2"), 4);

  ASSERT_EQ(server.Admin({"ban", "server.device.1"}), 0);
  CheckIn();
  EXPECT_EQ(remotes.TuneData()[0], "69");
  EXPECT_TRUE(saver.GetBoolean("Banned"));
  ASSERT_EQ(server.Admin({"unban", "server.device.1"}), 0);
  CheckIn();
  EXPECT_EQ(remotes.TuneData()[0], "70");
  EXPECT_FALSE(saver.GetBoolean("Banned"));
  EXPECT_EQ(saver.Get("code"), code);

  // Another device, seen by the server once, enters the code (the
  // friends call as the game sends it): the next check-in is a 2 with one
  // player.
  const std::string friendId = "server.device.2";
  auto seen = web.Get(address.Folder("checkUnlocks.php?tag=" + friendId + "&DeviceID=" + friendId));
  const auto guard = std::chrono::steady_clock::now() + kGuard;
  while (!seen->done && std::chrono::steady_clock::now() < guard) web.Poll();
  std::string result;
  calls.CallScript("Kickvale/friends.php?tag=" + friendId + "&code=" + code +
                       "&vcode=" + std::to_string(FriendsVcode(keys, friendId, code)),
                   [&](const std::vector<std::string>& parts) { result = parts[0]; }, nullptr);
  Settle();
  EXPECT_EQ(result, "1");
  int popularity = 0;
  remotes.SetPopularityHook([&] { ++popularity; });
  CheckIn();
  EXPECT_EQ(remotes.TuneData()[0], "2");
  EXPECT_EQ(saver.GetInt("NumberOfFriendsWhoEnteredYourCode"), 1);
  EXPECT_EQ(saver.GetInt("Popularity"), 8);  // 1/13 of 100, rounded
  EXPECT_EQ(popularity, 0);  // it waits for the menu object, and there is none here
}

TEST_F(RemotesServerTest, TheSyncAClaimAndAScorePostReachTheServer) {
  remotes.ResyncServerTime();
  Settle();
  EXPECT_TRUE(remotes.ServerTimeSynced());
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  EXPECT_NEAR(static_cast<double>(remotes.ServerTime().time_since_epoch().count()),
              static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count()), 5);

  // The claim as the prizes send it, from a device the server has seen:
  // granted once, then not before the interval.
  CheckIn();
  const std::string tag = FormEncode("server.device.1");
  const std::string claim = "Kickvale/claiming.php?tag=" + tag + "&vcode=" + std::to_string(ClaimingVcode(keys, tag));
  std::vector<std::string> answers;
  calls.CallScript(claim, [&](const std::vector<std::string>& parts) { answers.push_back(parts[0]); }, nullptr);
  Settle();
  calls.CallScript(claim, [&](const std::vector<std::string>& parts) { answers.push_back(parts[0]); }, nullptr);
  Settle();
  EXPECT_EQ(answers, (std::vector<std::string>{"1", "0"}));

  // A name with a space and a comma travels URL-encoded inside the form,
  // and the board shows it as it was.
  WebServerBoard board(engine.GetLog(), web, address, keys, [] { return std::string("server.device.1"); });
  board.PostScore("Ann Bo, Jr", 3, 12);
  board.PostScore("", 3, 99);  // no name: nothing to post under
  const auto guard = std::chrono::steady_clock::now() + kGuard;
  while (board.InFlight() > 0 && std::chrono::steady_clock::now() < guard) web.Poll();
  auto top = web.Get(server.Url() + "/System/TopScores.php?game=Kickvale&cat=3&count=5");
  while (!top->done && std::chrono::steady_clock::now() < guard) web.Poll();
  EXPECT_EQ(top->text, "Ann%20Bo%2C%20Jr,12");
}

// The game whole, against the server and then without it.
class GameOnServerTest : public ::testing::Test {
 protected:
  std::unique_ptr<GameApp> StartGame(const std::string& url, const std::string& deviceId, bool botMatch = false) {
    HeadlessOptions o;
    o.dataDirectory = data.Path();
    o.deviceId = deviceId;
    o.showsFrames = false;
    backend = std::make_unique<HeadlessBackend>(o);
    GameAppOptions options;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    options.serverUrl = url;
    options.match.events = true;
    if (botMatch) {
      PlayRequest play;
      play.mode = -1;
      play.matches = 1;
      options.match.play = play;
      options.match.botSkill = 0.8f;
      options.match.touches = backend.get();
    }
    auto app = std::make_unique<GameApp>(*backend, *backend, options);
    app->GetEngine().GetEvents().SetCapture(true);
    return app;
  }
  // Frames until the first check-in has ended (wall guard: 20 s).
  static void UntilCheckedIn(GameApp& app) {
    const auto guard = std::chrono::steady_clock::now() + kGuard;
    while (!app.GetRemotes().FinishedCheckUnlocksProcess() && std::chrono::steady_clock::now() < guard) {
      app.RunFrame();
    }
    ASSERT_TRUE(app.GetRemotes().FinishedCheckUnlocksProcess());
  }
  static std::vector<nlohmann::json> Events(GameApp& app, std::string_view name) {
    std::vector<nlohmann::json> found;
    for (const auto& e : app.GetEngine().GetEvents().Captured()) {
      if (e["event"] == name) found.push_back(e);
    }
    return found;
  }
  // Gold paid plus gold waiting for the prize delivery.
  static int Gold(GameApp& app) { return app.GetSaver().GetInt("Currency") + app.GetSaver().GetInt("PDelivery0"); }

  test::ScratchDir data{"kv-game-data"};
  std::unique_ptr<HeadlessBackend> backend;
};

TEST_F(GameOnServerTest, AGrantArrivesOnceAndATuneReachesTheMatchAndIsKeptWithTheServerDown) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  ASSERT_EQ(server.Admin({"grant", "D", "250"}), 0);
  ASSERT_EQ(server.Admin({"tune", "TuneWind", "0.9"}), 0);
  {
    auto app = StartGame(server.Url(), "D");
    EXPECT_EQ(app->DeviceId(), "D");
    const int before = Gold(*app);
    UntilCheckedIn(*app);
    EXPECT_EQ(Gold(*app), before + 250);
    EXPECT_FLOAT_EQ(app->GetMatch()->Tunes().Tune("TuneWind"), 0.9f);
    auto checkIns = Events(*app, "checkin");
    ASSERT_EQ(checkIns.size(), 1u);  // the grant's answer chains, one check-in ends
    EXPECT_EQ(checkIns[0], (nlohmann::json{{"event", "checkin"}, {"ok", true}, {"status", 3}}));
    auto tunes = Events(*app, "tune");
    ASSERT_EQ(tunes.size(), 1u);
    EXPECT_EQ(tunes[0], (nlohmann::json{{"event", "tune"}, {"name", "TuneWind"}, {"value", 0.9}}));
  }
  {
    auto app = StartGame(server.Url(), "D");
    const int before = Gold(*app);
    UntilCheckedIn(*app);
    EXPECT_EQ(Gold(*app), before);  // not again
  }
  server.Stop();
  {
    // The stored id wins over the platform's, and the tune is there before
    // any answer; the check-in fails.
    auto app = StartGame(server.Url(), "another.device");
    EXPECT_EQ(app->DeviceId(), "D");
    EXPECT_FLOAT_EQ(app->GetMatch()->Tunes().Tune("TuneWind"), 0.9f);
    UntilCheckedIn(*app);
    EXPECT_FLOAT_EQ(app->GetMatch()->Tunes().Tune("TuneWind"), 0.9f);
    EXPECT_EQ(Events(*app, "checkin").back()["ok"], false);
    EXPECT_FALSE(app->GetRemotes().ServerTimeSynced());
  }
}

// A server that takes the connection and never answers: the game plays on
// and the check-in fails at 16 s of game time.
TEST_F(GameOnServerTest, AServerThatNeverAnswersFailsTheCheckInAtItsLimit) {
  SilentServer silent;
  auto app = StartGame(silent.Url(), "silent.device");
  MatchScene& match = *app->GetMatch();
  double endedAt = -1;
  for (int frame = 0; frame < 60 * 17 && endedAt < 0; ++frame) {
    app->RunFrame();
    if (app->GetRemotes().FinishedCheckUnlocksProcess()) endedAt = app->GetEngine().GetClock().Time();
  }
  EXPECT_GE(endedAt, Remotes::kCheckInLimit);
  EXPECT_LT(endedAt, Remotes::kCheckInLimit + 0.1);
  EXPECT_EQ(Events(*app, "checkin").back()["ok"], false);
  EXPECT_EQ(app->GetWeb().InFlight(), 0);  // the request was let go
  EXPECT_FLOAT_EQ(match.Tunes().Tune("TuneWind"), 0.7f);
}

// The same server while a bot plays a season match: the match plays to its
// end, its score posts wait (never more than the board holds), and the
// check-in gave up on the way.
TEST_F(GameOnServerTest, AMatchPlaysToItsEndWhileTheServerHangs) {
  SilentServer silent;
  auto app = StartGame(silent.Url(), "silent.device", true);
  for (int frame = 0; frame < 60 * 180 && !app->QuitRequested(); ++frame) app->RunFrame();
  EXPECT_TRUE(app->QuitRequested());
  EXPECT_EQ(Events(*app, "match").size(), 1u);
  EXPECT_EQ(Events(*app, "checkin").back()["ok"], false);
  EXPECT_LE(app->GetWeb().InFlight(), static_cast<int>(WebServerBoard::kMostInFlight));
}

}  // namespace
}  // namespace kv
