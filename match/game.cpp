// The match controller's start, its per-frame step, its message handlers,
// the hand-over of button names to the screen router, and the HUD helpers.
#include "match/game.h"
#include "match/season_screens.h"

#include <algorithm>

#include "career/statistics.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/frame_names.h"
#include "match/menu_names.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "career/career_progress.h"
#include "career/login_prizes.h"
#include "career/score_reports.h"
#include "sim/tuning.h"
#include "sim/wind.h"
#include "platform/device.h"
#include "menus/settings.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/text_entry.h"

namespace kv {

Game::Game(GameLinks links, std::optional<PlayRequest> play) : links_(std::move(links)), play_(play) {}

bool Game::IsLiveMatch() const { return State().GameMode > 0 && !State().IsSim; }

void Game::OnAwake() {
  On("ResetVariables", [this](const Message&) { ResetVariables(); });
  On("SetupGame", [this](const Message& m) { SetupGame(m.Int()); });
  On("BeginGame", [this](const Message& m) { Start("BeginGame", BeginGame(m.Int())); });
  On("LoadingGame", [this](const Message&) { SetShown(hud::kScoreWindArrow, false); });
  On("ButtonWasPressed", [this](const Message& m) { ButtonWasPressed(m.Text()); });
  On("ReceiveKickOpp", [this](const Message& m) { ReceiveKickOpp(m.Text()); });
  On("MatchPrefixOpponent", [this](const Message& m) { MatchPrefixOpponent(m.Texts()); });
  On("MatchPrefixGenerate", [this](const Message&) { MatchPrefixGenerate(); });
  On("OpponentScore", [this](const Message& m) { OpponentScore(m.Text()); });
  On("SetFire", [this](const Message& m) { SetFire(m.Text()); });
  On("ConfirmGameOver", [this](const Message&) { ConfirmGameOver(); });
  On("FinishedRewardedVideo", [this](const Message& m) { FinishedRewardedVideo(m.Bool()); });
  // The name entry has stored a name: the header shows it.
  On("LoginSubmitted", [this](const Message&) { links_.career.TickerName(links_.menus.PlayerName()); });
  OnAwakeBoosts();
  // The defaults until the tuning store has read the saved and the
  // server's values.
  InitializeTune([this](std::string_view name, float value) { links_.tunes.TuneAdd(name, value); });
}

void Game::InitializeTune(const std::function<void(std::string_view name, float value)>& add) {
  add("TuneWind", kTuneWindDefault);
}

// When the game scene starts (the match side; the menus have registered
// their tree first, being earlier on the node).
void Game::OnStart() {
  BindScene();
  Equipment = MakeEquipment();
  links_.prizes.PrizeTable();
  Look.ambient = {0.25f, 0.25f, 0.25f, 1};
  Look.fireworkHeights.assign(3, 0);
  Look.fireworkColors.assign(3, {});

  ResetCurrent();
  if (Node* f = FlagL.Get()) f->SetEulerAngles({0, 0, 0});
  if (Node* f = FlagR.Get()) f->SetEulerAngles({0, 0, 0});

  links_.career.AddCurrency(0);
  links_.career.AddXP(0);
  links_.career.TickerName(links_.menus.PlayerName());
  if (MusicSource) MusicSource->SetVolume(kMenuVolume);

  Saver& saver = links_.saver;
  if (!saver.GetBoolean("SetInitialVibration")) {
    saver.Set("SetInitialVibration", true);
    saver.Set("VibrationAllowed", true);
    saver.Save();
  }
  int firstLoad = 0;
  if (!saver.GetBoolean("LaunchedBefore")) {
    saver.Set("OnlineTeam", -1);
    saver.Set("LaunchedBefore", true);
    // The boosts a first launch gives, saved with the launch flag.
    for (int k = 0; k < BoostKind::kCount; ++k) saver.Set(BoostCountKey(k), BoostCounts::kFirstLaunch);
    saver.Save();
    firstLoad = links_.settings.supportedLanguage ? -9 : 0;
  }
  if (play_) {
    StartFirstLoad();
  } else if (firstLoad == -9) {
    StartTutorialMatch();
  } else {
    LoadGame(firstLoad);
  }
}

// The first launch in a supported language: the tutorial match (mode -9),
// whose lesson starts as its countdown ends (match/tutorial.cpp).
void Game::StartTutorialMatch() { LoadGame(-9); }

// The play entry's first load: the region and the name a match needs, then
// the requested mode.
void Game::StartFirstLoad() {
  Saver& saver = links_.saver;
  if (saver.GetInt("OnlineTeam") == -1) {
    saver.Set("OnlineTeam", 0);
    saver.Save();
  }
  links_.menus.GetTextEntry().InitializePlayerName();
  // The online road starts in the menus (the play entry goes on from there).
  if (play_->online) {
    LoadGame(0);
    return;
  }
  PlayNext();
}

void Game::PlayNext() {
  if (play_->online) {
    // The road as the player takes it: from the main menu the first time,
    // then from the online screen (or the boost list after a failed
    // search) the menus come back to.
    IsSeason = false;
    IsOnline = true;
    const bool fromMain = Element(menu::kMainMenu) && Element(menu::kMainMenu)->ActiveSelf();
    if (fromMain) {
      ButtonWasPressed(std::string(menu::kMainPlay));
      ButtonWasPressed(std::string(menu::kPlayOnline));
    }
    if (Node* online = Element(menu::kOnlineMenu); online && online->ActiveSelf()) {
      ButtonWasPressed(std::string(frame::kOnlinePlay));
    }
    ButtonWasPressed(std::string(menu::kBoostListPlay));
  } else if (play_->opponentRecord) {
    // Matchmaking (online/matchmaking.h) starts it, or ends the program.
    GetNode().Send("StartRecordedMatch", *play_->opponentRecord);
  } else {
    // A season match is the coming week of the season, a new one if none.
    if (play_->mode == -1) PrepareSeasonPlay(*this, play_->seasonTeam);
    LoadGame(play_->mode);
  }
}

void Game::BindScene() {
  Scene& scene = GetEngine().GetScene();
  Camera = &GetNode();
  Ball = scene.Find("Ball");
  BallOpp = scene.Find("BallOpp");
  TeeYou = scene.Find("TeeYou");
  TeeOpp = scene.Find("TeeOpp");
  Shadow = scene.Find("Shadow");
  Shadow2 = scene.Find("Shadow2");
  ShadowOpp = scene.Find("ShadowOpp");
  ShadowOpp2 = scene.Find("ShadowOpp2");
  YourFire = scene.Find("YourFire");
  OppFire = scene.Find("OppFire");
  FlagL = scene.Find("FlagL");
  FlagR = scene.Find("FlagR");
  RainPart = scene.Find("RainPart");
  SnowPart = scene.Find("SnowPart");
  Net = scene.Find("Net");
  MainMenuBall = scene.Find("MainMenuBall");
  EquipmentBall = scene.Find("EquipmentBall");
  auto source = [&](const char* name) -> SoundSource* {
    Node* n = GetNode().FindChild(name);
    return n ? n->Get<SoundSource>() : nullptr;
  };
  KickSource = source("KickSource");
  CrowdSource = source("CrowdSource");
  MusicSource = source("MusicSource");
}

// The per-frame step: input and what is drawn. The swipe's meter and kick
// take effect at the next rule step (HandleTouches).
void Game::OnUpdate() {
  links_.menus.CheckButtons();
  float dt = DeltaTime();
  if (Node* b = MainMenuBall.Get()) b->SetLocalRotation(b->LocalRotation() * Quat::AngleAxis(-10 * dt, Vec3::Forward()));
  if (Node* b = EquipmentBall.Get()) b->SetRotation(Quat::AngleAxis(15 * dt, Vec3::Up()) * b->Rotation());
  if (State().GameMode == 0) return;
  FollowCamera();
  ShowWind();
  if (State().GameMode != -9) HandleTouches();
  PowerFading();
  MoveShadows();
  RefreshWindReadout();
}

// Every pressed button's name goes to the screen of its group
// (menus/screen_router.h); the framework's own receiver hears it as well.
void Game::ButtonWasPressed(const std::string& name) { screens_.Dispatch(name); }

// Menus.Score for the match's counters: "kicks" and "goals" in the save
// store; the server board and the game services are mirrors still to come.
void Game::CountStatistic(std::string_view id) {
  ScoreMirror mirror;
  mirror.post = [this](std::string_view board, int number, int value) {
    links_.reports.PostScore(board, number, value);
    links_.reports.ReportGameServicesScore(board, value);
  };
  Score(links_.saver, id, mirror);
}

// --- HUD helpers -----------------------------------------------------------

// Elements are found once and then kept: the HUD is fixed, and a search of
// the UI tree per look-up would cost more than the rest of a frame.
Node* Game::Element(std::string_view name) const {
  auto it = elements_.find(name);
  if (it != elements_.end()) {
    if (Node* n = it->second.Get()) return n;
  }
  Node* n = Menus::FindActiveOrInactive(links_.menus.NewUi(), name);
  if (n) {
    elements_[std::string(name)] = n;
  } else {
    // Every HUD helper comes through here: a missing name would otherwise
    // change nothing without a word.
    links_.menus.ReportMissingElement(name, "Game::Element");
  }
  return n;
}

ui::Image* Game::ImageOf(std::string_view name) const {
  Node* n = Element(name);
  auto* image = n ? n->Get<ui::Image>() : nullptr;
  if (n && !image) links_.menus.ReportMissingPart(name, "image", "Game::ImageOf");
  return image;
}

ui::Text* Game::TextOf(std::string_view name) const {
  Node* n = Element(name);
  auto* text = n ? n->Get<ui::Text>() : nullptr;
  if (n && !text) links_.menus.ReportMissingPart(name, "text", "Game::TextOf");
  return text;
}

void Game::SetText(std::string_view name, std::string text) {
  if (ui::Text* t = TextOf(name)) t->SetContent(std::move(text));
}

void Game::SetOpacity(std::string_view name, float alpha) {
  Node* n = Element(name);
  if (!n) return;
  if (auto* g = n->Get<ui::Graphic>()) {
    Color c = g->GetColor();
    c.a = alpha;
    g->SetColor(c);
  }
}

float Game::Opacity(std::string_view name) const {
  Node* n = Element(name);
  auto* g = n ? n->Get<ui::Graphic>() : nullptr;
  return g ? g->GetColor().a : 0;
}

void Game::SetColorKeepAlpha(std::string_view name, Color c) {
  Node* n = Element(name);
  if (!n) return;
  if (auto* g = n->Get<ui::Graphic>()) {
    c.a = g->GetColor().a;
    g->SetColor(c);
  }
}

void Game::SetHeight(std::string_view name, float height) {
  if (Node* n = Element(name)) {
    Vec3 s = n->LocalScale();
    n->SetLocalScale({s.x, height, s.z});
  }
}

void Game::SetShown(std::string_view name, bool shown) {
  if (shown) {
    links_.menus.Sho(name);
  } else {
    links_.menus.Hid(name);
  }
}

}  // namespace kv
