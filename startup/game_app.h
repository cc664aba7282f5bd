// The game's app object: it owns every piece of per-process state (the
// engine, the device settings, the save store, the texts, the menus and, as
// they arrive, the match), so a test can build a fresh game and throw it
// away.
//
// Building it builds the game scene: the UI tree of assets/ui/game.json and
// the node "Camera" with the menu framework and the match controller (the
// season data joins them later), and the match's field and HUD. They set
// themselves up at the first frame.
//
// The app also owns the implementations of the features the match hands
// its work to (career/, menus/sharing.h, match/live_session.h) and hands
// them to the match, as it hands the menus their start hooks: a feature that
// is built puts its implementation in MakeGameFeatures, and the match does
// not change.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "career/advertising.h"
#include "career/career_progress.h"
#include "career/login_prizes.h"
#include "career/menu_screens.h"
#include "career/score_reports.h"
#include "career/season.h"
#include "career/settlement.h"
#include "engine/engine.h"
#include "match/live_session.h"
#include "match/match_scene.h"
#include "platform/device.h"
#include "menus/settings.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/server_address.h"
#include "menus/server_seams.h"
#include "menus/sharing.h"
#include "platform/web.h"
#include "sim/check_values.h"

namespace kv {

class Backend;
class Remotes;
class TuneStore;

// The app's own implementations of the match's features: the logging null
// ones until each feature is built.
struct GameFeatures {
  std::unique_ptr<CareerProgress> career;
  std::unique_ptr<LoginPrizes> prizes;
  std::unique_ptr<MenuScreens> screens;
  std::unique_ptr<Season> season;
  std::unique_ptr<Settlement> settlement;
  std::unique_ptr<ScoreReports> reports;
  std::unique_ptr<SharingLinks> sharing;
  std::unique_ptr<LiveSession> live;
  std::unique_ptr<Advertising> ads;
  // What the settlement hands to the online side and the advertising.
  std::unique_ptr<SettlementSeams> settlementSeams;
  // The server's clock and the scripts the menus call.
  std::unique_ptr<ServerClock> serverClock;
  std::unique_ptr<ScriptCaller> scripts;
};

// What the features that talk to the game server reach it through.
struct ServerLink {
  Web& web;
  const ServerAddress& address;
  // The device id the server knows the player by (the settings').
  std::function<std::string()> deviceId;
  // The requests' check keys; none when they could not be read.
  const std::optional<CheckKeys>& keys;
};

// The null screens show their frames through the menus, found in the
// app's slot once they are made.
GameFeatures MakeGameFeatures(Log& log, Saver& saver, const MenusInstance& menus, Device& device,
                              const ServerLink& server);

// Implementations used instead of the app's own (a test's recording ones,
// owned by the caller and outliving the app); each one left null is the
// app's.
struct GameFeatureOverrides {
  CareerProgress* career = nullptr;
  LoginPrizes* prizes = nullptr;
  MenuScreens* screens = nullptr;
  Season* season = nullptr;
  Settlement* settlement = nullptr;
  ScoreReports* reports = nullptr;
  SharingLinks* sharing = nullptr;
  LiveSession* live = nullptr;
  Advertising* ads = nullptr;
  ServerClock* serverClock = nullptr;
  ScriptCaller* scripts = nullptr;
};

struct GameAppOptions {
  std::uint64_t seed = 1;
  bool development = false;
  // The game scene's match: the play entry, event lines and a bot.
  MatchSceneOptions match = {};
  std::filesystem::path assetsDirectory;
  // The start scene under the menus instead of the match (its own tests).
  bool startScene = false;
  GameFeatureOverrides features = {};
  // The game server's base address (--server), for the server calls;
  // empty: the preference "ServerAddress", else none (every call fails).
  std::string serverUrl = {};
  // Certificate authorities to trust for the server (a local server's own
  // certificate); empty: the preference "ServerCaFile", else the system's.
  std::filesystem::path serverCaFile = {};
  // The web layer to use instead of the app's own (libcurl): a test's,
  // owned by the caller and outliving the app.
  Web* web = nullptr;
  // The requests' check keys (the server's own); empty: the development
  // ones of the source tree.
  std::filesystem::path checkKeysFile = {};
};

class GameApp {
 public:
  // The game scene's UI file (a resource path).
  static constexpr std::string_view kGameUi = "ui/game";

  GameApp(Backend& backend, Device& device, GameAppOptions options);
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  Engine& GetEngine() { return *engine_; }
  Device& GetDevice() { return device_; }
  Saver& GetSaver() { return *saver_; }
  // The texts in the player's language, loaded when the app starts.
  Loc& GetLoc() { return *loc_; }
  DeviceSettings& GetSettings() { return settings_; }
  // The language the texts are in, chosen from the device's language.
  const std::string& Language() const { return settings_.language; }
  // Whether the device's language is one the game has texts for.
  bool SupportedLanguage() const { return settings_.supportedLanguage; }
  // The menu framework on the camera (null once it is gone).
  Menus* GetMenus();
  Node* Camera() { return camera_.Get(); }
  // The match scene; null when the app shows the start scene.
  MatchScene* GetMatch() { return match_.get(); }
  // The web layer every server call goes through (polled once per frame)
  // and the game server's address.
  Web& GetWeb() { return *web_; }
  const ServerAddress& GetServerAddress() const { return serverAddress_; }
  // The link with the server: its clock and the check-in (the app's own
  // server clock, whatever a test put in its place).
  Remotes& GetRemotes();
  // The match's tuning store (null without a match).
  TuneStore* GetTunes() { return tunes_.get(); }
  // Settings.DeviceID: the player's identity on the server.
  const std::string& DeviceId() const { return settings_.deviceId; }
  // Before quitting: answers the requests in flight as they arrive, for
  // up to `limit` of wall time (no game time passes). Whether all ended.
  bool FinishServerCalls(std::chrono::milliseconds limit);

  void RunFrame();
  std::uint64_t FramesRun() const { return engine_->GetClock().FrameCount(); }
  bool QuitRequested() const { return engine_->QuitRequested(); }

 private:
  void BuildGameScene(bool withMatch, const MatchSceneOptions& match, const GameFeatureOverrides& features);

  Backend& backend_;
  Device& device_;
  std::unique_ptr<Engine> engine_;
  // Before the features, which call through them.
  std::unique_ptr<Web> ownWeb_;
  Web* web_ = nullptr;
  ServerAddress serverAddress_;
  std::optional<CheckKeys> checkKeys_;
  // After the engine: the null implementations write to its log.
  GameFeatures features_;
  DeviceSettings settings_;
  std::unique_ptr<Saver> saver_;
  std::unique_ptr<Loc> loc_;
  MenusInstance menusInstance_;
  NodeRef camera_;
  std::unique_ptr<MatchScene> match_;
  std::unique_ptr<TuneStore> tunes_;
};

}  // namespace kv
