#include "startup/game_app.h"

#include <thread>

#include "content/game_sounds.h"
#include "content/start_scene.h"
#include "content/ui_file.h"
#include "engine/backend.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "career/career_header.h"
#include "career/leaderboard_screen.h"
#include "match/equipment_screens.h"
#include "match/season_screens.h"
#include "career/season_sports.h"
#include "match/lesson_screens.h"
#include "career/career_settlement.h"
#include "match/game.h"
#include "match/menu_seams.h"
#include "menus/selectables.h"
#include "menus/server_seams.h"
#include "menus/text_entry.h"
#include "engine/preferences.h"
#include "menus/script_caller.h"
#include "online/friends.h"
#include "online/matchmaking.h"
#include "sim/check_values.h"
#include "sim/text_codec.h"
#include "online/online_screens.h"
#include "online/rematch.h"
#include "online/remotes.h"
#include "online/server_board.h"
#include "online/tunes.h"
#include "platform/curl_web.h"

namespace kv {

namespace {

// The one of the pair that is there, the override first.
template <class Feature>
Feature& Pick(Feature* override, const std::unique_ptr<Feature>& own) {
  return override ? *override : *own;
}

// The claim's script below "/System/": the device id the server knows the
// player by, URL-encoded as the query carries it, and the check value over
// that. Without the check keys there is no script, and every claim fails
// as a call to nowhere does.
std::function<std::string()> ClaimScript(const std::optional<CheckKeys>& keys,
                                         std::function<std::string()> deviceId) {
  if (!keys) return {};
  return [keys = *keys, deviceId = std::move(deviceId)] {
    const std::string tag = FormEncode(deviceId());
    return "Kickvale/claiming.php?tag=" + tag + "&vcode=" + std::to_string(ClaimingVcode(keys, tag));
  };
}

}  // namespace

GameFeatures MakeGameFeatures(Log& log, Saver& saver, const MenusInstance& menus, Device& device,
                              const ServerLink& server) {
  GameFeatures f;
  f.career = std::make_unique<CareerHeader>(log);
  f.prizes = std::make_unique<TimedLoginPrizes>(log);
  // The reports pay achievements' gold through the career; the leaderboard
  // screen is theirs, the equipment screen and the lessons the match's.
  auto reports = std::make_unique<CareerReports>(
      log, saver, *f.career,
      std::make_unique<WebServerBoard>(log, server.web, server.address, server.keys, server.deviceId));
  // The online screens and the regional board's win reach the server
  // through the web layer, as the device the server knows.
  OnlineSettings online{server.keys.value_or(CheckKeys{}), false};
  ServerLineSource line = [&web = server.web, &address = server.address, deviceId = server.deviceId] {
    return ServerLine{&web, address, deviceId()};
  };
  f.screens = std::make_unique<LeaderboardMenuScreens>(
      std::make_unique<OnlineMenuScreens>(
          std::make_unique<EquipmentMenuScreens>(
              std::make_unique<SeasonMenuScreens>(
                  std::make_unique<LessonMenuScreens>(std::make_unique<NullMenuScreens>(log, saver, menus), menus),
                  menus),
              menus),
          menus, line, online),
      log, *reports, menus,
      [&web = server.web, &address = server.address] { return BoardServer{&web, address}; });
  // The season draws on the game's random stream, the menus' engine's.
  f.season = std::make_unique<Sports>(saver, [&menus]() -> RandomStream* {
    return menus.menu ? &menus.menu->GetEngine().GetRandom().Game() : nullptr;
  });
  f.settlement = std::make_unique<CareerSettlement>(log);
  f.settlementSeams = std::make_unique<WinReportSeams>(
      std::make_unique<OnlineSettlementSeams>(std::make_unique<NullSettlementSeams>(log), menus), log, saver, menus,
      line, online);
  f.reports = std::move(reports);
  f.sharing = std::make_unique<NullSharingLinks>(log);
  f.live = std::make_unique<RematchLiveSession>(std::make_unique<NullLiveSession>(log), menus);
  f.ads = std::make_unique<NullAdvertising>(log);
  f.serverClock = std::make_unique<Remotes>(log, saver, server.web, server.address, device);
  f.scripts = std::make_unique<WebScriptCaller>(server.web, server.address);
  return f;
}

GameApp::GameApp(Backend& backend, Device& device, GameAppOptions options)
    : backend_(backend), device_(device) {
  EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engineOptions.development = options.development;
  engineOptions.dataDirectory = device.DataDirectory();
  engineOptions.assetsDirectory = std::move(options.assetsDirectory);
  engine_ = std::make_unique<Engine>(std::move(engineOptions));
  engine_->GetInput().SetScreen(device.Screen());
  DefineGameSounds(engine_->GetAudioLibrary());
  saver_ = std::make_unique<Saver>(*engine_);
  // The server: the flags' address and CA file, else the preferences'.
  Preferences& preferences = engine_->GetPreferences();
  serverAddress_.base = !options.serverUrl.empty() ? options.serverUrl : preferences.GetString("ServerAddress");
  while (!serverAddress_.base.empty() && serverAddress_.base.back() == '/') serverAddress_.base.pop_back();
  if (options.web) {
    web_ = options.web;
  } else {
    CurlWebOptions webOptions;
    webOptions.caFile = !options.serverCaFile.empty() ? options.serverCaFile
                                                      : std::filesystem::path(preferences.GetString("ServerCaFile"));
    ownWeb_ = std::make_unique<CurlWeb>(std::move(webOptions));
    web_ = ownWeb_.get();
  }
  std::string keysError;
  const std::filesystem::path keysFile =
      options.checkKeysFile.empty() ? std::filesystem::path(DevelopmentCheckKeysPath()) : options.checkKeysFile;
  checkKeys_ = LoadCheckKeys(keysFile, &keysError);
  if (!checkKeys_) engine_->GetLog().Error("The check keys cannot be read (" + keysError + "): no score is posted and no prize claimed from the server");
  features_ = MakeGameFeatures(engine_->GetLog(), *saver_, menusInstance_, device_,
                               {*web_, serverAddress_, [this] { return settings_.deviceId; }, checkKeys_});
  // The device settings open the save store, choose the language, back the
  // store up and save when the app loses focus; the start-up sequence will
  // carry them once it exists.
  engine_->GetScene().CreateNode("Settings").Add<Settings>(*saver_, settings_, device_);

  loc_ = std::make_unique<Loc>(engine_->GetResources(), engine_->GetLog(), [this] { return settings_.language; });
  loc_->SetReportMissingKeys(engine_->Development());
  loc_->LoadResource();
  // The scene is built headless too: its particles draw on the cosmetic
  // stream only, so both modes make the same game draws and hold the same
  // scene.
  if (options.startScene) BuildStartScene(*engine_);
  BuildGameScene(!options.startScene, options.match, options.features);
}

void GameApp::BuildGameScene(bool withMatch, const MatchSceneOptions& match, const GameFeatureOverrides& features) {
  LoadedUi ui = LoadUiFile(engine_->GetScene(), engine_->GetResources(), engine_->GetLog(), kGameUi,
                           TintingSelectables());
  MenusContext context{*saver_, *loc_, settings_, device_, menusInstance_, std::move(ui.palette), {}, {}};
  // Without a match (the start scene), the screen is uncovered as soon as
  // the menus are up; with one, the match's LoadGame uncovers it.
  if (!withMatch) context.hooks.started = [](Menus& menus) { menus.Fade(0); };
  Node& camera = engine_->GetScene().CreateNode("Camera");
  Menus& menus = camera.Add<Menus>(std::move(context));
  camera_ = &camera;
  // The name dialog goes in after the screens (each goes in just under the
  // popups), so it draws over whichever screen opened it.
  if (!withMatch) {
    AddTextInputUi(*engine_, TintingSelectables());
    return;
  }
  const GameFeatureOverrides& o = features;
  const GameFeatures& own = features_;
  MatchFeatures use{Pick(o.career, own.career), Pick(o.prizes, own.prizes),
                    Pick(o.screens, own.screens), Pick(o.season, own.season),
                    Pick(o.settlement, own.settlement), Pick(o.reports, own.reports),
                    Pick(o.sharing, own.sharing), Pick(o.live, own.live), Pick(o.ads, own.ads)};
  match_ = std::make_unique<MatchScene>(*engine_, *saver_, *loc_, device_, settings_, menus, use, match);
  AddLeaderboardScreenUi(engine_->GetScene());
  AddTextInputUi(*engine_, TintingSelectables());
  // The online side: the search and the report, and the rematch beside
  // them.
  Matchmaking& matchmaking = camera.Add<Matchmaking>(match_->GetGame(), OnlineLinks{web_, serverAddress_, [this] { return settings_.deviceId; }},
                                                     match.play && match.play->online);
  camera.Add<Rematch>(match_->GetGame(), matchmaking);
  Game& game = match_->GetGame();
  game.SetServer(*web_, serverAddress_);
  static_cast<CareerHeader&>(*features_.career)
      .Bind({*saver_, *loc_, menus, Pick(o.reports, own.reports), [&game] { menu_seams::ShowStore(game); }});
  if (!o.prizes) {
    auto& prizes = static_cast<TimedLoginPrizes&>(*features_.prizes);
    prizes.Bind({*saver_, *loc_, menus, game, use.career, Pick(o.serverClock, own.serverClock),
                 Pick(o.scripts, own.scripts), ClaimScript(checkKeys_, [this] { return settings_.deviceId; }),
                 [&game] { menu_seams::ShowStore(game); }});
    menus.Hooks().initializePrizes = [&prizes](Menus&) { prizes.InitializePrizes(); };
  }
  menus.Hooks().initializeAchievements = [&reports = static_cast<CareerReports&>(*own.reports), loc = loc_.get()](Menus&) {
    reports.InitializeAchievements(loc);
    reports.InitializeLeaderboards(loc);
  };
  friends_ = std::make_unique<FriendCodes>(FriendCodes::Links{
      *saver_, *loc_, static_cast<CareerReports&>(*own.reports), Pick(o.scripts, own.scripts), device_,
      [this] { return settings_.deviceId; }, checkKeys_.value_or(CheckKeys{})});
  menus.Hooks().initializeFriends = [friends = friends_.get()](Menus& m) { friends->Initialize(m); };
  static_cast<CareerSettlement&>(*features_.settlement)
      .Bind({*saver_, *loc_, menus, use.career, use.reports, use.season, *features_.settlementSeams});
  // The tuning variables from the save store, then the server's from the
  // first check-in, which starts now that the game scene is there.
  tunes_ = std::make_unique<TuneStore>(engine_->GetLog(), *saver_, match_->Tunes());
  if (match.events) tunes_->SetEvents(&engine_->GetEvents());
  tunes_->InitializeTunes([](TuneStore& store) {
    Game::InitializeTune([&store](std::string_view name, float value) { store.TuneAdd(name, value); });
  });
  Remotes& remotes = GetRemotes();
  remotes.Bind({engine_->GetClock(), camera_, [this] { return settings_.deviceId; }, tunes_.get(),
                match.events ? &engine_->GetEvents() : nullptr, engine_->Development()});
  // The players who entered the code complete "friend1".
  remotes.SetPopularityHook([friends = friends_.get()] { friends->PopularityRetrieved(); });
  remotes.CheckUnlocks();
  // A save problem is told in the menus, not over a match.
  menus.SetSaveProblemWait([scene = match_.get()] { return scene->State().GameMode != 0; });
}

Menus* GameApp::GetMenus() {
  Node* camera = camera_.Get();
  return camera ? camera->Get<Menus>() : nullptr;
}

GameApp::~GameApp() {
  // Behaviours may still use the store as they go; the store then goes
  // before the engine it uses.
  engine_->GetScene().Clear();
  match_.reset();
  saver_.reset();
}

Remotes& GameApp::GetRemotes() { return static_cast<Remotes&>(*features_.serverClock); }

void GameApp::RunFrame() {
  // The answers that arrived since the last frame are there for this one.
  web_->Poll();
  engine_->RunFrame(backend_);
  const float gameDelta = engine_->GetClock().DeltaTime();
  if (auto paused = engine_->GetInput().PauseChange()) {
    if (*paused) {
      GetRemotes().OnPause();
    } else {
      GetRemotes().OnResume();
    }
  }
  if (auto* calls = dynamic_cast<WebScriptCaller*>(features_.scripts.get())) calls->Update(gameDelta);
  GetRemotes().Update(gameDelta);
}

bool GameApp::FinishServerCalls(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    web_->Poll();
    if (auto* calls = dynamic_cast<WebScriptCaller*>(features_.scripts.get())) calls->Update(0);
    GetRemotes().Update(0);
    if (web_->InFlight() == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

}  // namespace kv
