// A real kickvale-server on loopback (SQLite in a scratch folder, its clock
// read from a file the test writes) and headless games that reach it
// through the loopback web layer (the app's own, polled by its frames):
// the online screens and the regional board's win as the app builds them
// (with the device id the test gives), and the app's own friend box with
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
#include "tests/support/loopback_server.h"
#include "tests/support/loopback_web.h"

namespace kv::online_test {

using kv::testing::LoopbackServer;
using kv::testing::kWednesday;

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
  OnlineGame(LoopbackServer& server, GameOptions o = {})
      : backend_(Headless(o.language, o.deviceId)),
        web_(server.Port()),
        deviceId_(o.deviceId),
        settings_{server.Keys(), false},
        screens_(std::make_unique<NoScreens>(), slot_, Line(), settings_) {
    backend_.SetNow(std::chrono::sys_seconds{std::chrono::seconds{o.now}});
    GameAppOptions options;
    options.seed = 3;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    options.features.screens = &screens_;
    options.web = &web_;
    options.serverUrl = web_.Base();
    app_ = std::make_unique<GameApp>(backend_, backend_, options);
    // A launch after the first (no tutorial match first), no region chosen.
    app_->GetSaver().Set("LaunchedBefore", true);
    app_->GetSaver().Set("OnlineTeam", -1);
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
  static HeadlessOptions Headless(const std::string& language, const std::string& deviceId) {
    HeadlessOptions h;
    h.language = language;
    h.deviceId = deviceId;
    return h;
  }

  HeadlessBackend backend_;
  kv::testing::LoopbackWeb web_;
  std::string deviceId_;
  MenusInstance slot_;
  OnlineSettings settings_;
  OnlineMenuScreens screens_;
  std::unique_ptr<GameApp> app_;
  std::unique_ptr<WinReportSeams> seams_;
};

}  // namespace kv::online_test
