// A real kickvale-server on loopback (SQLite in a scratch folder, its clock
// read from a file the test writes) and headless games that reach it
// through the loopback web layer: the online screens and the regional
// board's win as the app builds them, and the app's own friend box with
// its script calls on the same server.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/career_header.h"
#include "career/career_settlement.h"
#include "career/menu_screens.h"
#include "career/score_reports.h"
#include "career/season.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/match_scene.h"
#include "menus/menus.h"
#include "menus/text_entry.h"
#include "online/online_screens.h"
#include "platform/headless/headless_backend.h"
#include "sim/check_values.h"
#include "sim/record.h"
#include "startup/game_app.h"
#include "storage/saver.h"
#include "tests/server/program/server_process.h"
#include "tests/support/loopback_web.h"
#include "tests/support/scratch_dir.h"

namespace kv::online_test {

// Wednesday 8 January 2025, 12:00 UTC; its week began on Sunday the 5th.
inline constexpr std::int64_t kWednesday = 1736337600;

class Server {
 public:
  Server() : clockFile_(dir_.Path() / "clock") {
    SetTime(kWednesday);
    std::vector<std::string> args = {KICKVALE_SERVER_BINARY, "serve",      "--listen",
                                     "127.0.0.1:0",          "--data-dir", dir_.Path().string(),
                                     "--clock-file",         clockFile_.string()};
    std::string error;
    started_ = process_.Start(args, dir_.Path() / "server.log", &error);
    EXPECT_TRUE(started_) << error;
    if (started_) client_ = std::make_unique<kv::testing::HttpClient>("127.0.0.1", process_.Port());
    auto keys = LoadCheckKeys(DevelopmentCheckKeysPath());
    EXPECT_TRUE(keys);
    keys_ = keys.value_or(CheckKeys{});
  }

  bool Started() const { return started_; }
  std::uint16_t Port() const { return process_.Port(); }
  const CheckKeys& Keys() const { return keys_; }
  void SetTime(std::int64_t seconds) { std::ofstream(clockFile_) << seconds; }

  // A device's check-in as the game makes it: the status answer's fields.
  std::vector<std::string> CheckIn(const std::string& device) {
    auto reply = client_->Get("/System/Kickvale/checkUnlocks.php?tag=" + device + "&DeviceID=" + device);
    EXPECT_EQ(reply.status, 200) << reply.body;
    return SplitRecord(reply.body, ":");
  }
  // Reports `wins` wins for the region as device `device` (checked in here).
  void AddWins(const std::string& device, int region, int wins) {
    std::string secret = CheckIn(device).at(2);
    for (int i = 0; i < wins; ++i) {
      auto reply = client_->Get("/System/Kickvale/AddWins.php?UserID=" + device +
                                "&scra=" + AddWinsScra(keys_, device, region, secret) + "&Secret=" + secret +
                                "&Group=" + std::to_string(region));
      ASSERT_EQ(reply.status, 200) << reply.body;
      secret = reply.body;
    }
  }
  // This week's standings field as a device that checked in reads it.
  std::string ThisWeek(const std::string& device) {
    auto reply =
        client_->Get("/System/Kickvale/GetWins.php?UserID=" + device + "&scra=" + GetWinsScra(keys_, device));
    EXPECT_EQ(reply.status, 200) << reply.body;
    auto fields = SplitRecord(reply.body, "~");
    return fields.size() > 1 ? fields[1] : "";
  }

 private:
  kv::test::ScratchDir dir_{"kickvale-online"};
  std::filesystem::path clockFile_;
  kv::testing::ServerProcess process_;
  std::unique_ptr<kv::testing::HttpClient> client_;
  CheckKeys keys_;
  bool started_ = false;
};

// The screens the online ones wrap: these tests look at nothing else.
class NoScreens : public MenuScreens {
 public:
  void ShowSeason() override {}
  void ShowOnline() override {}
  void ShowFeature() override {}
  void ShowEquipment(int) override {}
  void ShowLeaderboards() override {}
  void StartNewSeason(bool) override {}
  void MenuTutorial() override {}
  void Tutorial() override {}
};

class NoSeams : public SettlementSeams {
 public:
  void ReportYourSimData(const MatchSummary&) override {}
  void ReportIt(int) override {}
  void RematchProcessBegan() override {}
  bool OfferVideo() override { return false; }
};

struct GameOptions {
  std::string language = "English";
  std::string deviceId = "headless.device";
  // The device's clock (the week's heading is read from it).
  std::int64_t now = kWednesday;
};

class OnlineGame {
 public:
  OnlineGame(Server& server, GameOptions o = {})
      : backend_(Headless(o.language)),
        web_(server.Port()),
        scripts_(web_),
        deviceId_(o.deviceId),
        settings_{server.Keys(), false},
        screens_(std::make_unique<NoScreens>(), slot_, Line(), settings_) {
    backend_.SetNow(std::chrono::sys_seconds{std::chrono::seconds{o.now}});
    GameAppOptions options;
    options.seed = 3;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    options.features.screens = &screens_;
    options.features.scripts = &scripts_;
    app_ = std::make_unique<GameApp>(backend_, backend_, options);
    app_->GetEngine().GetLog().SetQuiet(true);
    slot_.menu = app_->GetMenus();
    seams_ = std::make_unique<WinReportSeams>(std::make_unique<NoSeams>(), app_->GetEngine().GetLog(),
                                              app_->GetSaver(), slot_, Line(), settings_);
    Frames(3);
    // A player with a name goes from the main menu to the play menu.
    GetMenus().GetTextEntry().SetPlayerName("Tester");
  }

  ServerLineSource Line() {
    return [this] { return ServerLine{&web_, ServerAddress{web_.Base()}, deviceId_}; };
  }

  GameApp& App() { return *app_; }
  Saver& GetSaver() { return app_->GetSaver(); }
  Menus& GetMenus() { return *app_->GetMenus(); }
  Game& GetGame() { return app_->GetMatch()->GetGame(); }
  MenuScreens& Screens() { return screens_; }
  WinReportSeams& Seams() { return *seams_; }
  kv::testing::LoopbackWeb& Web() { return web_; }
  HeadlessBackend& Backend() { return backend_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      app_->RunFrame();
      web_.Poll();
      scripts_.Deliver();
    }
  }
  bool RunUntil(const std::function<bool()>& done, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }
  // Every call in flight answered and handed on.
  void Settle() { RunUntil([this] { return web_.InFlight() == 0; }); Frames(2); }

  void Press(std::string_view name) { GetMenus().ButtonWasPressedBroadcast(name); }

  Node* Element(std::string_view name) { return Menus::FindActiveOrInactive(GetMenus().NewUi(), name); }
  bool Shown(std::string_view name) {
    Node* n = Element(name);
    return n && n->ActiveInHierarchy();
  }
  std::string Text(std::string_view name) {
    Node* n = Element(name);
    auto* t = n ? n->Get<ui::Text>() : nullptr;
    return t ? t->Content() : std::string("<missing>");
  }
  std::string PopupShown() {
    Node* popup = GetMenus().PopupMenu();
    if (!popup || !popup->ActiveSelf()) return "";
    return Text("PopupHeadText") + " / " + Text("PopupText");
  }

 private:
  static HeadlessOptions Headless(const std::string& language) {
    HeadlessOptions h;
    h.language = language;
    return h;
  }

  HeadlessBackend backend_;
  kv::testing::LoopbackWeb web_;
  kv::testing::LoopbackScripts scripts_;
  std::string deviceId_;
  MenusInstance slot_;
  OnlineSettings settings_;
  OnlineMenuScreens screens_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<WinReportSeams> seams_;
};

}  // namespace kv::online_test
