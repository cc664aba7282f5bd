// The web layer and the menus' script call against a real kickvale-server
// on loopback: answers, errors, the size limit, TLS that is verified, a
// server that never answers, and the app's wiring of both.
#include <gtest/gtest.h>

#include <thread>

#include "match/game.h"
#include "menus/script_caller.h"
#include "platform/curl_web.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "tests/online/game_server.h"
#include "tests/support/silent_server.h"

namespace kv {
namespace {

using testing::GameServer;
using testing::SilentServer;

// Polls until the request is done or 20 s of wall time pass (a guard, not
// a measure: every request here ends far sooner).
WebRequest AwaitDone(CurlWeb& web, const std::shared_ptr<const WebRequest>& request) {
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!request->done && std::chrono::steady_clock::now() < guard) {
    web.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return *request;
}

TEST(WebTest, GetsAndPostsToTheServerAndReportsItsErrors) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  CurlWeb web;
  auto time = web.Get(server.Url() + "/System/Kickvale/firstScript.php?web.device.1");
  auto form = web.PostForm(server.Url() + "/System/Kickvale/GameRetrieve.php",
                           {{"SystemName", "Kickvale"}, {"DeviceID", "web.device.1"}, {"GameMode", "1"},
                            {"OpponentDatabaseID", "0"}, {"Advantage", "0"}, {"Level", "7"}, {"Wins", "0"},
                            {"Losses", "0"}});
  auto missing = web.Get(server.Url() + "/System/Kickvale/nothing.php");
  // A form the server refuses: its reason is the body, the status the error.
  auto refused = web.PostForm(server.Url() + "/System/Kickvale/GameRetrieve.php", {{"SystemName", "Kick vale&x"}});
  EXPECT_EQ(web.InFlight(), 4);

  const WebRequest t = AwaitDone(web, time);
  EXPECT_EQ(t.error, "");
  EXPECT_EQ(t.status, 200);
  EXPECT_EQ(t.text.substr(0, 2), "1:") << t.text;
  const WebRequest f = AwaitDone(web, form);
  EXPECT_EQ(f.error, "");
  EXPECT_EQ(f.text, "");  // an empty pool
  const WebRequest m = AwaitDone(web, missing);
  EXPECT_EQ(m.error, "HTTP 404");
  EXPECT_EQ(m.status, 404);
  const WebRequest r = AwaitDone(web, refused);
  EXPECT_EQ(r.error, "HTTP 400");
  EXPECT_EQ(r.text.substr(0, 2), "0:");
  EXPECT_EQ(web.InFlight(), 0);
}

TEST(WebTest, EncodesAFormAsTheServerDecodesIt) {
  EXPECT_EQ(CurlWeb::EncodeForm({{"a", "1"}, {"Player Name", "Ann & Bo=é~"}}),
            "a=1&Player+Name=Ann+%26+Bo%3D%C3%A9%7E");
  EXPECT_EQ(CurlWeb::EncodeForm({}), "");
}

TEST(WebTest, AnAnswerOverTheLimitIsAnErrorNamingIt) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  CurlWeb web;
  WebRequestOptions small;
  small.maxAnswerBytes = 4;  // "1:" and ten digits do not fit
  const WebRequest r = AwaitDone(web, web.Get(server.Url() + "/System/Kickvale/firstScript.php?d", small));
  EXPECT_NE(r.error.find("larger than the 4 bytes"), std::string::npos) << r.error;
  EXPECT_EQ(r.text, "");
}

TEST(WebTest, TlsIsVerifiedAgainstTheGivenAuthorities) {
  GameServer server;
  const std::string cert = server.MakeCertificate();
  ASSERT_TRUE(server.Start(server.TlsFlags()));
  const std::string url = server.Url() + "/System/Kickvale/firstScript.php?tls.device";
  {
    CurlWeb trusting({.caFile = cert});
    const WebRequest r = AwaitDone(trusting, trusting.Get(url));
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.text.substr(0, 2), "1:");
  }
  // The system's authorities do not know the server's own certificate.
  CurlWeb system;
  const WebRequest r = AwaitDone(system, system.Get(url));
  EXPECT_NE(r.error, "");
  EXPECT_EQ(r.text, "");
}

TEST(WebTest, AServerGoneOrSilentEndsInAnErrorAndAnAbandonedRequestIsDropped) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  const std::string gone = server.Url() + "/System/Kickvale/firstScript.php?d";
  server.Stop();
  CurlWeb web;
  EXPECT_NE(AwaitDone(web, web.Get(gone)).error, "");

  SilentServer silent;
  ASSERT_NE(silent.Port(), 0);
  WebRequestOptions brief;
  brief.transportLimit = std::chrono::milliseconds(300);
  const WebRequest r = AwaitDone(web, web.Get(silent.Url() + "/System/Kickvale/firstScript.php?d", brief));
  EXPECT_TRUE(r.done);
  EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;

  auto dropped = web.Get(silent.Url() + "/x");
  web.Poll();
  EXPECT_EQ(web.InFlight(), 1);
  dropped.reset();
  web.Poll();
  EXPECT_EQ(web.InFlight(), 0);
  EXPECT_TRUE(web.Drain(std::chrono::milliseconds(0)));
  // A request that is not an http or https one never leaves.
  EXPECT_NE(AwaitDone(web, web.Get("file:///etc/passwd")).error, "");
}

// CallScript: the answer split at ':', a refusal or a missing script to the
// fail callback, and a call that stays unanswered fails at 16 s of game
// time, not before.
TEST(ScriptCallerTest, CallsTheServerAndGivesUpAfterSixteenSecondsOfGameTime) {
  GameServer server;
  ASSERT_TRUE(server.Start());
  CurlWeb web;
  ServerAddress address{server.Url()};
  WebScriptCaller calls(web, address);
  std::vector<std::string> answer;
  int fails = 0;
  calls.CallScript("Kickvale/firstScript.php?call.device", [&](const std::vector<std::string>& parts) { answer = parts; },
                   [&] { ++fails; });
  calls.CallScript("Kickvale/claiming.php?tag=call.device&vcode=1", [&](auto&) { ADD_FAILURE(); }, [&] { ++fails; });
  calls.CallScript("Kickvale/none.php", nullptr, nullptr);  // no callbacks: nothing to call
  const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (calls.Pending() > 0 && std::chrono::steady_clock::now() < guard) {
    web.Poll();
    calls.Update(1.0f / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_EQ(answer.size(), 2u);
  EXPECT_EQ(answer[0], "1");
  EXPECT_EQ(fails, 1);

  SilentServer silent;
  ServerAddress silentAddress{silent.Url()};
  WebScriptCaller waiting(web, silentAddress);
  bool failed = false;
  waiting.CallScript("Kickvale/firstScript.php?d", nullptr, [&] { failed = true; });
  for (int second = 0; second < 16; ++second) {
    web.Poll();
    waiting.Update(1.0f);
  }
  EXPECT_FALSE(failed);  // 16 s counted, not yet past the limit's check
  waiting.Update(0);
  EXPECT_TRUE(failed);
  EXPECT_EQ(waiting.Pending(), 0);
  web.Poll();
  EXPECT_EQ(web.InFlight(), 0);  // the request was let go
}

TEST(ScriptCallerTest, SplitsAtEveryColon) {
  EXPECT_EQ(SplitAt("1:2", ':'), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(SplitAt("a::b:", ':'), (std::vector<std::string>{"a", "", "b", ""}));
  EXPECT_EQ(SplitAt("", ':'), (std::vector<std::string>{""}));
}

// The app's web layer and address reach the match: the online side finds
// both on Game.
TEST(WebTest, TheAppHandsItsWebAndAddressToTheGame) {
  HeadlessBackend backend;
  GameAppOptions options;
  options.assetsDirectory = KICKVALE_ASSETS_DIR;
  options.serverUrl = "http://127.0.0.1:9/";
  GameApp app(backend, backend, options);
  Game& game = app.GetMatch()->GetGame();
  EXPECT_EQ(&game.GetWeb(), &app.GetWeb());
  EXPECT_EQ(game.GetServerAddress().base, "http://127.0.0.1:9");
  EXPECT_EQ(game.GetServerAddress().Folder("claiming.php"), "http://127.0.0.1:9/System/Kickvale/claiming.php");
  app.RunFrame();
}

}  // namespace
}  // namespace kv
