// Setting a match up: the loader every match and the menus go through,
// the reset, the set-up with its countdown, the versus screen and the way
// back to the main menu.
#include <cmath>

#include "career/experience.h"
#include "career/ranks.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "career/ticker_names.h"
#include "match/hud_names.h"
#include "match/menu_names.h"
#include "match/match_events.h"
#include "match/match_seed.h"
#include "sim/match_response.h"
#include "match/menu_state.h"
#include "match/versus_ball.h"
#include "menus/menus.h"
#include "match/saver_ints.h"
#include "career/login_prizes.h"
#include "career/menu_screens.h"
#include "career/score_reports.h"
#include "career/season.h"
#include "match/live_session.h"
#include "menus/sharing.h"
#include "storage/saver.h"
#include "menus/utf8.h"

namespace kv {

void Game::LoadGame(int mode) { links_.menus.Start("LoadGame", LoadGameSequence(mode)); }

// Menus.LoadGame: runs on the menu framework, so that stopping every
// sequence of the match below does not stop the load itself.
Sequence Game::LoadGameSequence(int mode) {
  MenuState& menus = State();
  Menus& link = links_.menus;
  menus.LoadingGame = true;
  GetNode().Send("LoadingGame");
  link.LoadingMatchTextSet("");
  if (link.Config().modeChangeFadeOut) co_await link.Fade(0.5f);
  if (mode <= 0) {
    menus.IsSim = false;
    menus.IsSinglePlayer = true;
  } else {
    menus.IsSinglePlayer = false;
  }
  if (mode == 0) {
    menus.IsRematch = false;
    menus.IsFriendMatch = false;
    links_.live.StopGameCenterTimeout();
  }
  menus.LastMode = menus.GameMode;
  menus.GameEnded = false;
  menus.GameMode = mode;
  menus.Record.ClearAction();
  links_.saver.Save();
  if (mode == 0) menus.FoundOpponent = false;
  if (menus.LastMode != 0) links_.live.CloseLiveSession();
  StopAll();
  // The lessons just stopped: a match must not start with the menu
  // lesson's filter still dropping every press but one.
  EndLessons();
  GetNode().Send("ResetVariables");
  links_.live.RematchReset();
  link.Fade(0);
  menus.LoadingGame = false;
  GetNode().Send("SetupGame", mode);
}

void Game::ResetVariables() {
  Kicked = KickedOpp = false;
  TouchStart = LastTouchPosition = {};
  YourScore = OppScore = 0;
  IsHalfWay = false;
  GameOverCounted = false;
  ConsecutiveMakesYou = ConsecutiveMakesOpp = 0;
  NetImpactHappened = false;
  HoldAction = true;
  AcceptOppKick = false;
  if (Node* f = YourFire.Get()) f->SetActive(false);
  if (Node* f = OppFire.Get()) f->SetActive(false);
  Look.trailYou = Look.trailOpp = 0;
}

// The steps every set-up takes at once, then the menus, or the match at the
// next rule step (SetupMatch).
void Game::SetupGame(int mode) {
  MenuState& menus = State();
  Menus& link = links_.menus;
  Saver& saver = links_.saver;

  // Audio first.
  if (mode == 0 && menus.LastMode != 0) {
    if (MusicSource) {
      MusicSource->Stop();
      link.FadeAudio(*MusicSource, kMenuVolume, 1);
    }
    if (CrowdSource) link.FadeAudio(*CrowdSource, 0, 0.8f);
  } else if (mode != 0 && mode != -9) {
    if (MusicSource) link.FadeAudio(*MusicSource, 0, 0.33f);
    if (CrowdSource) link.FadeAudio(*CrowdSource, 1, 0.33f);
  } else if (mode == -9) {
    if (MusicSource) link.FadeAudio(*MusicSource, 0, 0.1f);
    if (CrowdSource) link.FadeAudio(*CrowdSource, 0.6f, 0.2f);
  }

  // Common steps.
  link.RestartMenus();
  ResetVariables();
  SpawnPosition = SpawnPositionOpp = kFirstSpawn;
  OppConfirmedGameOver = false;
  CanReignite = false;
  SetShown(hud::kScoreWindArrow, false);
  // A call-out still fading when the match was left goes with it.
  for (std::string_view callout : {hud::kCallout, hud::kCalloutOpp}) {
    if (Node* n = Element(callout)) n->SetActive(false);
  }
  IsSingle = mode < 0;
  ChooseBall(true, saver.GetInt("CurrentEquipment0"), saver.GetInt("CurrentTier0"));
  if (Node* r = RainPart.Get()) r->SetActive(false);
  if (Node* s = SnowPart.Get()) s->SetActive(false);
  KicksThisGame = MakesThisGame = KicksThisGameOpp = MakesThisGameOpp = 0;
  Overtimes = 0;
  SetColorKeepAlpha(hud::kScoreMeterBarGreen, {0.9f, 0, 0, 1});
  SetShown(hud::kScoreMeterBarMulti, true);
  for (int k = 0; k < 3; ++k) {
    if (Node* b = Element(hud::Indexed(hud::kBoostButtonPrefix, k))) {
      if (auto* button = b->Get<ui::Button>()) button->SetInteractable(true);
    }
    const std::string used = hud::Indexed(hud::kBoostUsedPrefix, k);
    if (ui::Image* badge = ImageOf(used)) badge->SetColor({1, 1, 1, 1});
    SetShown(used, false);
    SetShown(hud::Indexed(hud::kBoostCrossPrefix, k), false);
  }

  if (mode == 0) {
    MenuBranch();
    return;
  }
  StartStepped("SetupGame", SetupMatch(mode));
}

// The match branch, on the rule step: the match it sets up decides by
// steps. Its flights meet the physics steps at the same offsets whenever
// the match was loaded.
Sequence Game::SetupMatch(int mode) {
  MenuState& menus = State();
  // Modes 9 and -9 have no clock (compared, not |mode|: any int may come here).
  const bool noClock = mode == kNoClockMode || mode == -kNoClockMode;
  GetEngine().GetClock().AlignFixedSteps();
  if (mode != -9) links_.reports.Achievement("playAMatch", 100);
  if (Node* ball = Ball.Get()) {
    ball->SetParent(nullptr, true);
    if (auto* rb = ball->Get<RigidBody>()) {
      rb->SetKinematic(false);
      rb->SetUseGravity(true);
    }
  }
  if (menus.GameMode < 0) GenerateRandom(menus, GetRandom().Game());
  links_.events.Setup(mode, menus.RandomSeed);
  if (mode != -9) ToggleBars(true, true);
  ShowScoreBoard(mode);
  MeterBarMatch();
  SetText(ScoreFontYou, "0");
  SetText(ScoreFontOpp, "0");

  float cameraX = menus.RandomSeed < 0 ? -0.3f : 0.3f;
  if (mode == -2) cameraX = 0;
  GetNode().SetPosition({cameraX, -0.45f, 16});

  if (Node* s = Shadow.Get()) s->SetActive(true);
  if (Node* s = Shadow2.Get()) s->SetActive(true);
  StartStepped("SpawnBall", SpawnBall());
  if (mode != -2 && mode != -9) {
    if (Node* s = ShadowOpp.Get()) s->SetActive(true);
    if (Node* s = ShadowOpp2.Get()) s->SetActive(true);
    StartStepped("SpawnBallOpp", SpawnBallOpp());
  }
  links_.reports.Achievement("playAMatch", 100);

  WindAttenuationSeed = menus.RandomSeed;
  Start("DisplayWind", DisplayWind());
  StartStepped("SwirlWind", SwirlWind());

  if (mode == -9) {
    menus.RandomSeed = 102;
    if (Node* opp = BallOpp.Get()) {
      Vec3 p = opp->Position();
      opp->SetPosition({p.x, -1000, p.z});
    }
  }
  SetupWeather();

  co_await StartStepped("Countdown", Countdown(mode));

  SetShown(hud::kScoreMenu, true);
  SetShown(hud::kBoostsMenu, true);
  SetShown(hud::kScoreWindArrow, true);
  HoldAction = false;
  if (IsSeason || mode == -2) SetShown(hud::kPauseMenu, true);
  // The boosts before the clock, whose replay may boost the opponent at
  // once: that boost must find the match's boost flags already cleared.
  StartStepped("ManageBoosts", ManageBoosts());
  if (!noClock) StartStepped("RunTimer", RunTimer(40));
  if (noClock) links_.screens.Tutorial();
}

// The names and flags on the score board.
void Game::ShowScoreBoard(int mode) {
  if (IsSeason) {
    // Season matches are always away matches: the player's team on the left,
    // each side with its team's name and flag.
    const int you = links_.season.Ssn_YourTeam(), opp = links_.season.Ssn_CurOpponent();
    auto name = [](int team) {
      return team >= 0 && team < static_cast<int>(kTeamNames.size()) ? std::string(kTeamNames[static_cast<std::size_t>(team)])
                                                                       : std::string();
    };
    SetNames(name(you) + "," + name(opp));
    if (ui::Image* f = ImageOf(hud::kScoreFlagLeft)) f->SetTexture(Flags.Team(you));
    if (ui::Image* f = ImageOf(hud::kScoreFlagRight)) f->SetTexture(Flags.Team(opp));
    ScoreFontYou = hud::kScoreFontLeft;
    ScoreFontOpp = hud::kScoreFontRight;
    SetText(hud::kScoreNameLeft, YourName);
    SetText(hud::kScoreNameRight, OppName);
    SetShown(hud::kScoreFlagCoverLeft, true);
    SetShown(hud::kScoreFlagCoverRight, true);
    SetShown(hud::kScoreFlagLeft, true);
    SetShown(hud::kScoreFlagRight, true);
    return;
  }
  ScoreFontYou = hud::kScoreFontLeft;
  ScoreFontOpp = hud::kScoreFontRight;
  SetText(hud::kScoreNameLeft, YourName);
  SetText(hud::kScoreNameRight, OppName);
  if (mode != -9) {
    if (ui::Image* f = ImageOf(hud::kScoreFlagLeft)) f->SetTexture(Flags.Region(links_.saver.GetInt("OnlineTeam")));
    if (ui::Image* f = ImageOf(hud::kScoreFlagRight)) f->SetTexture(Flags.Region(OpponentRegion));
  }
}

// The countdown: three images that grow and fade, 47 rule steps each
// (about 0.78 s), on the rule step because its end releases the clock. The
// bars slide in with the second image of the tutorial, and out with the
// third of any other match.
Sequence Game::Countdown(int mode) {
  SetShown(hud::kCountdownMenu, true);
  for (int i = 0; i < 3; ++i) {
    std::string name = hud::Indexed(hud::kCountdownPrefix, 3 - i);
    SetShown(name, true);
    float scale = 0.25f, opacity = 1;
    if (Node* n = Element(name)) n->SetLocalScale({scale, scale, 1});
    SetOpacity(name, opacity);
    if (mode == -9 && i == 1) ToggleBars(true, false);
    if (mode != -9 && i == 2) ToggleBars(false, false);
    while (opacity > 0) {
      co_await NextFrame();
      scale += DeltaTime() * (static_cast<float>(i) / 5 + 1);
      opacity -= 1.3f * DeltaTime();
      if (Node* n = Element(name)) n->SetLocalScale({scale, scale, 1});
      SetOpacity(name, opacity);
    }
    SetShown(name, false);
  }
  SetShown(hud::kCountdownMenu, false);
}

void Game::MenuBranch() {
  MenuState& menus = State();
  Saver& saver = links_.saver;
  Start("Wobble", Wobble({23, 342, 359}));
  Look.wetField = false;
  OpponentDiamond = false;
  menus.FirstOpen = false;
  if (saver.GetBoolean("ViewedMenuTutorial") || menus.LastMode == -9 || menus.LastMode == 0) {
    ReturnToMain();
    if (menus.LastMode != 0) {
      bool reopen = saver.GetBoolean("HasShared") || !WonLastGame ||
                    saver.GetInt("totalWins") < saver.GetInt("totalLosses") || saver.GetInt("totalWins") < 4;
      if (reopen) {
        if (IsSeason) {
          links_.screens.ShowSeason();
        } else if (IsOnline) {
          links_.screens.ShowOnline();
        }
      } else {
        saver.Set("HasShared", true);
        links_.sharing.RateApp();
      }
    }
  } else {
    ReturnToMain();
    saver.Set("ViewedMenuTutorial", true);
    saver.Save();
    links_.screens.MenuTutorial();
  }
  links_.prizes.PrizeCounter();

  for (NodeRef* s : {&Shadow, &Shadow2, &ShadowOpp, &ShadowOpp2}) {
    if (Node* n = s->Get()) n->SetActive(false);
  }
  if (Node* ball = Ball.Get()) {
    if (auto* rb = ball->Get<RigidBody>()) {
      rb->SetVelocity({});
      rb->SetAngularVelocity({});
      rb->SetKinematic(true);
      rb->SetUseGravity(false);
    }
    if (auto* force = ball->Get<ConstantForce>()) force->SetForce({});
    ball->SetParent(&GetNode(), false);
    ball->SetLocalPosition({0, 2.8f, 0.6f});
    ball->SetLocalEulerAngles({0, 0, 0});
  }
  if (Node* opp = BallOpp.Get()) {
    Vec3 p = opp->Position();
    opp->SetPosition({p.x, -1000, p.z});
  }
}

// The versus screen before an online match of mode 1, then the load.
Sequence Game::BeginGame(int mode) {
  MenuState& menus = State();
  if (menus.GameMode == 0 && mode == 1) {
    links_.menus.RestartMenus();
    SetShown(hud::kVersusMenu, true);
    SaverInts ints(links_.saver);
    ExperienceLevels experience(ints, NodeRef());
    int level = experience.Level();
    if (ui::Image* b = ImageOf(hud::kVersusBadgeYou)) b->SetTexture(RankBadges.Get(level));
    if (ui::Image* b = ImageOf(hud::kVersusBadgeOpp)) b->SetTexture(RankBadges.Get(OpponentLevel));
    SetText(hud::kVersusNameYou, ToUpper(YourName));
    SetText(hud::kVersusNameOpp, ToUpper(OppName));
    SetText(hud::kVersusRankYou, GetRankName(level) + " (" + FormatInt(level) + ")");
    SetText(hud::kVersusRankOpp, GetRankName(OpponentLevel) + " (" + FormatInt(OpponentLevel) + ")");
    if (ui::Image* f = ImageOf(hud::kVersusFlagYou)) f->SetTexture(Flags.Region(links_.saver.GetInt("OnlineTeam")));
    // Both kickers' balls: the one equipped, and the one of the record.
    auto showBall = [this](std::string_view picture, std::string_view name, int ball, bool diamond) {
      if (Equipment.empty() || ball < 0 || static_cast<std::size_t>(ball) >= Equipment[kBallKind].Items.size()) return;
      const EquipmentItem& item = Equipment[kBallKind].Items[static_cast<std::size_t>(ball)];
      ImageRef texture = item.Texture.empty() ? nullptr : item.Texture[0];
      if (ball == kDiamondItem && diamond) texture = DiamondBallTexture();
      if (ui::Image* b = ImageOf(picture)) b->SetTexture(VersusBallPicture(texture));
      SetText(name, ToUpper(item.Name));
    };
    showBall(hud::kVersusBallYou, hud::kVersusBallNameYou, SavedItem(links_.saver, kBallKind), true);
    showBall(hud::kVersusBallOpp, hud::kVersusBallNameOpp, OpponentBall, OpponentDiamond);
    if (ui::Image* f = ImageOf(hud::kVersusFlagOpp)) f->SetTexture(Flags.Region(OpponentRegion));
    if (SoundSource* fx = links_.menus.EffectsSource()) {
      fx->PlayOneShot(GetEngine().GetAudioLibrary().Get("Gong"), 0.6f);
    }
    co_await Seconds(2);
    if (MusicSource) links_.menus.FadeAudio(*MusicSource, 0, 0.2f);
  }
  LoadGame(mode);
}

void Game::ReturnToMain() {
  links_.menus.RestartMenus();
  ResetCurrent();
  SetShown(menu::kMainMenu, true);
  SetShown(ticker::kTickerMenu, true);
  GetNode().SetPosition({3.3f, 9, 29});
}

}  // namespace kv
