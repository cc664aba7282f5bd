// A game with its match scene, headless, for the match tests: the play
// entry with a mode, optionally a bot, and the event lines captured. The
// live session and the settlement are recording stand-ins (Live(),
// Settlements()); the other features are the app's own.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "match/bot.h"
#include "match/game.h"
#include "match/match_scene.h"
#include "match/menu_state.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"
#include "tests/match/recording_features.h"

namespace kv::match_test {

struct MatchOptions {
  std::optional<int> mode = -2;  // none: a plain launch
  std::optional<float> bot = std::nullopt;
  std::uint64_t seed = 7;
  std::string language = "English";
  // Each match starts from this recorded opponent instead of `mode`.
  std::optional<std::string> opponentRecord = std::nullopt;
  // The engine's development switch (the program's --development).
  bool development = false;
  // The game's screens still to come, in place of the app's own.
  MenuScreens* screens = nullptr;
  // The app's own settlement in place of the recording one, and the
  // reports it makes (none: the app's).
  bool ownSettlement = false;
  ScoreReports* reports = nullptr;
  // The screen's size (the backend's own: 960 x 540).
  std::optional<ScreenInfo> screen = std::nullopt;
  // The save store's folder (empty: a fresh one of the backend's own).
  std::filesystem::path dataDirectory = {};
  // The server's scripts, in place of the app's own (which fail).
  ScriptCaller* scripts = nullptr;
  // A launch after the first: no tutorial match before the menus.
  bool launchedBefore = false;
  // The online side: its web layer and server, the --online entry (with
  // its rematches), and the app's own live session (with the rematch's
  // seam) in place of the recording one.
  Web* web = nullptr;
  std::string serverUrl = {};
  bool online = false;
  bool rematch = false;
  bool ownLive = false;
  // The play entry quits after this many matches.
  std::optional<int> matches = std::nullopt;
};

class MatchGame {
 public:
  explicit MatchGame(MatchOptions o = {}) : backend_(Headless(o.language, o.screen, o.dataDirectory)) {
    GameAppOptions options;
    options.seed = o.seed;
    options.development = o.development;
    options.assetsDirectory = KICKVALE_ASSETS_DIR;
    if (o.mode || o.opponentRecord || o.online) {
      PlayRequest play;
      play.mode = o.mode.value_or(-1);
      play.opponentRecord = o.opponentRecord;
      play.online = o.online;
      play.rematch = o.rematch;
      play.matches = o.matches;
      options.match.play = play;
    }
    options.web = o.web;
    options.serverUrl = o.serverUrl;
    options.match.events = true;
    options.match.botSkill = o.bot;
    options.match.touches = &backend_;
    if (!o.ownLive) options.features.live = &live_;
    if (!o.ownSettlement) options.features.settlement = &settlement_;
    options.features.reports = o.reports;
    options.features.screens = o.screens;
    options.features.scripts = o.scripts;
    app_ = std::make_unique<GameApp>(backend_, backend_, options);
    if (o.launchedBefore) app_->GetSaver().Set("LaunchedBefore", true);
    Events().SetCapture(true);
    GetEngine().GetLog().SetQuiet(true);
    GetEngine().GetLog().SetCapture(o.development);
  }

  HeadlessBackend& Backend() { return backend_; }
  RecordingLiveSession& Live() { return live_; }
  const std::vector<MatchSummary>& Settlements() const { return settlement_.settled; }
  Settled& SettlementAnswer() { return settlement_.answer; }
  GameApp& App() { return *app_; }
  Engine& GetEngine() { return app_->GetEngine(); }
  EventStream& Events() { return GetEngine().GetEvents(); }
  Game& GetGame() { return app_->GetMatch()->GetGame(); }
  Menus& GetMenus() { return app_->GetMatch()->GetMenus(); }
  MenuState& State() { return app_->GetMatch()->State(); }
  Node* Element(std::string_view name) { return Menus::FindActiveOrInactive(GetMenus().NewUi(), name); }
  // Captured log lines (development games capture) of that level holding
  // `fragment`.
  std::vector<std::string> LogLines(std::string_view fragment, LogLevel level) {
    std::vector<std::string> out;
    for (const LogLine& line : GetEngine().GetLog().Lines()) {
      if (line.level == level && line.text.find(fragment) != std::string::npos) out.push_back(line.text);
    }
    return out;
  }
  // The popup's heading and text while it shows, else "".
  std::string PopupShown() {
    Node* popup = GetMenus().PopupMenu();
    if (!popup || !popup->ActiveSelf()) return "";
    auto text = [this](std::string_view name) {
      Node* n = Element(name);
      auto* t = n ? n->Get<ui::Text>() : nullptr;
      return t ? t->Content() : std::string();
    };
    return text(names::kPopupHeadText) + " / " + text(names::kPopupText);
  }
  Node& Ball() { return *GetGame().Ball.Get(); }
  float Remaining() {
    Game& g = GetGame();
    return static_cast<float>(g.Duration + g.StartTime - GetEngine().GetClock().Time());
  }
  // Pixels of a 100-point swipe on this screen.
  float SwipeUnit() { return GetEngine().GetInput().Screen().dpi / 163; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) app_->RunFrame();
  }
  // Runs frames until `done` holds; false if it never did in `limit` frames.
  bool RunUntil(const std::function<bool()>& done, int limit = 6000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      app_->RunFrame();
    }
    return done();
  }
  bool PlayStarted() {
    return RunUntil([this] { return State().GameMode != 0 && !GetGame().HoldAction; });
  }

  std::vector<nlohmann::json> EventsOf(const std::string& kind) {
    std::vector<nlohmann::json> out;
    for (const auto& e : Events().Captured()) {
      if (e["event"] == kind) out.push_back(e);
    }
    return out;
  }

 private:
  static HeadlessOptions Headless(const std::string& language, std::optional<ScreenInfo> screen,
                                  std::filesystem::path dataDirectory) {
    HeadlessOptions h;
    h.dataDirectory = std::move(dataDirectory);
    h.language = language;
    if (screen) h.screen = *screen;
    return h;
  }

  HeadlessBackend backend_;
  // Before the app, which hands them to the match: they outlive it.
  RecordingLiveSession live_;
  RecordingSettlement settlement_;
  std::unique_ptr<GameApp> app_;
};

}  // namespace kv::match_test
