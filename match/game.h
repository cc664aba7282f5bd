// The match controller: one per game scene, on the camera node ("Camera",
// the address of every live-match message), beside the menu framework.
//
// It sets a match up in one of the modes, turns swipes into kicks, flies
// and judges both balls, runs the wind and the clock, and hands the finished
// match on. The class is split across files, one mechanism each:
//
//   game.cpp        scene start, the per-frame step, messages, the hand-over
//                   of button names to the screens (menus/screen_router.h)
//   setup.cpp       LoadGame, ResetVariables, SetupGame, BeginGame, ReturnToMain
//   swipe.cpp       touch handling: the swipe that kicks
//   meter.cpp       HandleMeter, PowerFading, MeterBarMatch, the letterbox bars
//   kick.cpp        Kick, KickOpp, spawning, the camera, read-out fades,
//                   ball looks, shadows, LocationToYards
//   wind.cpp        the wind cycle, gusts, rain, weather, Wobble, ApplyWind
//   result.cpp      judging, scoring, the fire, fireworks
//   net.cpp         ActivateNet and BallCollision (net and post contacts)
//   clock.cpp       RunTimer, end of play, overtime, the notices, pause
//   equipment.cpp   SetEquipment, ResetCurrent: the kicker's stats
//   boosts.cpp      the boosts: ManageBoosts, the presses, UseBoost for
//                   both sides, their animations, the level-up gift
//
// The scene it runs in is built by MatchScene (match_scene.h); the rules
// each mechanism decides by are pure functions in launch.h, wind.h,
// result.h, clock.h, meter.h and boost_rules.h.
//
// Modes (MenuState::GameMode): 0 menus; -1 season match; -2 solo match (no
// opponent ball, camera centred, fixed accuracy and wind resistance); -9 the
// first-launch tutorial (no opponent, no clock); 1..999 online. Negative
// modes are single-player.
//
// Fields are public and named as the rest of the game refers to them.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "career/equipment.h"
#include "career/flags.h"
#include "career/rank_badges.h"
#include "career/settlement.h"
#include "engine/behaviour.h"
#include "engine/image.h"
#include "engine/math.h"
#include "engine/node.h"
#include "sim/launch.h"
#include "sim/result.h"
#include "match/hud_names.h"
#include "match/meter.h"
#include "match/play_request.h"
#include "sim/wind_steps.h"
#include "menus/screen_router.h"

namespace kv {

class Advertising;
class CareerProgress;
class Device;
class LiveSession;
class Loc;
class LoginPrizes;
class MatchEvents;
class Menus;
class MenuScreens;
class Saver;
class ScoreReports;
class Season;
class Settlement;
class SharingLinks;
class SoundSource;
class TuneTable;
class Web;
struct DeviceSettings;
struct ServerAddress;
struct MenuState;
namespace ui {
class Image;
class Text;
}

// The features the match hands its work to, each behind its interface. The
// app owns the implementations and hands them in, so a feature that is
// built replaces its stand-in there and the match does not change.
struct MatchFeatures {
  CareerProgress& career;
  LoginPrizes& prizes;
  MenuScreens& screens;
  Season& season;
  Settlement& settlement;
  ScoreReports& reports;
  SharingLinks& sharing;
  LiveSession& live;
  Advertising& ads;
};

// What the match controller works with besides its scene: the features,
// and the app's own parts.
struct GameLinks : MatchFeatures {
  Saver& saver;
  Loc& loc;
  // The menu framework on the same node, and the match's fields of it.
  Menus& menus;
  MenuState& state;
  Device& device;
  // Settings.DPI, Settings.Language, Settings.SupportedLanguage.
  DeviceSettings& settings;
  TuneTable& tunes;
  MatchEvents& events;
};

// Values that only the match's look reads (materials, particles, trails):
// kept here until the scene's renderer binds them.
struct MatchLook {
  float trailYou = 0, trailOpp = 0;  // trail lengths, seconds
  Color particlesYou, particlesOpp;  // hit particles' colour
  Vec3 particlesYouAt, particlesOppAt;
  float shadowOpacityYou = 0, shadowOpacityOpp = 0;
  bool wetField = false;
  bool rainSky = false;
  float rainDrops = 0, rainPool = 0, rainBounce = 0;  // emission per second
  // The flag shader's parameters.
  float windEdgeFlutter = 0, windEdgeFlutterFreqScale = 0;
  Vec4 wind;
  std::vector<float> fireworkHeights;
  std::vector<Color> fireworkColors;
  ImageRef ballTexture, ballOppTexture;
  Color ambient{0.25f, 0.25f, 0.25f, 1};
};

class Game : public Behaviour {
 public:
  static constexpr float kFirstSpawn = 25.46f;
  // 2.5 yards: the step back after each good kick.
  static constexpr float kStepBack = 1.96625f;
  static constexpr float kMenuVolume = 0.9f;
  static constexpr float kAimZ = 48;

  explicit Game(GameLinks links, std::optional<PlayRequest> play = std::nullopt);

  void OnAwake() override;
  void OnStart() override;
  void OnUpdate() override;
  // The game's tuning variables with their defaults, each handed to `add`
  // ("TuneWind", 0.7): the tuning store defines them so.
  static void InitializeTune(const std::function<void(std::string_view name, float value)>& add);

  // --- Entries ---------------------------------------------------------
  // The one way into a match or the menus: starts Menus.LoadGame.
  void LoadGame(int mode);
  // The play entry's next match: its mode, or its recorded opponent.
  void PlayNext();
  void ResetVariables();
  void ReturnToMain();
  void ButtonWasPressed(const std::string& name);
  void Kick(Vec2 power);
  // The opponent's kick vector "x,y" (a live peer's or a replay's).
  void ReceiveKickOpp(const std::string& message);
  // --- The opponent (match/opponent.cpp) --------------------------------
  // The simulated kicker's kick at its ball as it lies.
  void SimKickOpp();
  // "your name,opponent's name" for the score board.
  void SetNames(const std::string& message);
  // The simulated opponent's skill as decimal text.
  void SetDifficulty(const std::string& message);
  // Applies an opponent's record header (split into its fields).
  void MatchPrefixOpponent(const std::vector<std::string>& fields);
  // Builds the own record header from the saved state.
  void MatchPrefixGenerate();
  // Writes the own record of the match in the retrieve-response shape.
  void WriteOwnRecord(const std::filesystem::path& path);
  // The search counter on the loading overlay, started afresh.
  void RestartFakeFindMatch();
  void IncrementScore(int points);
  void OpponentScore(const std::string& message);
  void SetFire(const std::string& message);
  void Fire(bool yours, bool enable);
  void TriggerFireworks();
  void ConfirmGameOver();
  // The double-gold video has ended ("FinishedRewardedVideo"): watched to
  // the end, the match's gold is paid once more; either way, back to the
  // menus.
  void FinishedRewardedVideo(bool completed);
  void PausedPopup(bool yes);
  void ToggleBars(bool visible, bool instantaneous);
  void MeterBarMatch();
  void PowerFading();
  void ResetCamera();
  void ChooseBall(bool isYou, int type, int tier);
  void SetEquipment(int kind, int item, int tier);
  void ResetCurrent();
  // The equipment screen for a kind, equipping the item on show.
  void ShowEquipment(int kind);
  // A stat as the screen shows it: x1000 to the nearest integer, halves to
  // the even one (0.24 shows as 240).
  static int ShownStat(float value);
  static float LocationToYards(float z);

  // The fire effects shown: a kicker is on fire while its fire shows.
  bool YourFireShown() const;
  bool OppFireShown() const;
  bool IsLiveMatch() const;
  // The camera's yaw, degrees.
  float CameraYaw() const;
  // The framework's match fields (Menus.GameMode, Menus.RandomSeed, ...).
  MenuState& State() const { return links_.state; }
  const GameLinks& Links() const { return links_; }
  // The web layer and the game server's address, for the online side; the
  // app hands both in before the first frame (SetServer).
  void SetServer(Web& web, const ServerAddress& address) {
    web_ = &web;
    serverAddress_ = &address;
  }
  Web& GetWeb() const { return *web_; }
  const ServerAddress& GetServerAddress() const { return *serverAddress_; }
  // The game's screens by button group: each pressed button's name goes to
  // the screen of its group (ButtonWasPressed). Screens are added as the
  // scene is built (match/match_scene.cpp).
  ScreenRouter& Screens() { return screens_; }
  // The dispatch group the last button name went to ("" for none).
  std::string_view LastDispatchedGroup() const { return screens_.LastGroup(); }

  // --- State (named as the rest of the game refers to it) --------------
  bool Kicked = false;
  bool KickedOpp = false;
  bool ResultIn = false;
  bool ResultInOpp = false;
  bool AcceptOppKick = false;
  bool HoldAction = true;
  bool MidSwipe = false;
  Vec2 TouchStart, LastTouchPosition;
  // Control scheme, a scene setting: 0 touch and hold charges the meter;
  // 1 the meter runs by itself from each spawn.
  int TheMode = 0;
  float MeterPower = 0;
  bool WeakKick = false;
  int ConsecutiveWeakKicks = 0;
  float TargetOpacity = Meter::kHiddenOpacity;
  int YourScore = 0, OppScore = 0;
  int ConsecutiveMakesYou = 0, ConsecutiveMakesOpp = 0;
  int KicksThisGame = 0, MakesThisGame = 0;
  int KicksThisGameOpp = 0, MakesThisGameOpp = 0;
  float SpawnPosition = kFirstSpawn, SpawnPositionOpp = kFirstSpawn;
  bool IsSingle = false;
  bool IsSeason = false, IsOnline = false;
  bool IsHalfWay = false;
  bool OppConfirmedGameOver = false;
  bool CanReignite = false;
  float PowerYou = 0, YourAccuracy = 0.5f, YourResistance = 0.35f;
  float OppResistance = 0.5f, OppDifficulty = 0.1f;
  std::string YourName, OppName;
  int OpponentRegion = 0, OpponentLevel = 0, OpponentPopularity = 0;
  // The ball of the opponent's record (the versus screen shows it).
  int OpponentBall = 0;
  bool OpponentDiamond = false;
  bool NetImpactHappened = false;

  // Wind (sim/wind.h).
  int WindRotation = 0;
  int WindStrength = 0;
  float WindStrengthAttenuate = 0;
  int WindAttenuationSeed = 0;
  Vec2 WindVector;
  int TargetWindRotation = 0, TargetWindStrength = 0;
  Quat TargetRotation;
  // The wind as the rule steps have moved it (the flags' yaw unrounded).
  const WindSteps& Wind() const { return wind_; }

  // Boosts (boosts.cpp): in effect and used this match, per kind; read by
  // the kick, the wind and the clock.
  std::array<bool, 3> BoostActive{}, BoostActiveOpp{}, BoostUsed{}, BoostUsedOpp{};
  bool MeterBoosting = false;

  bool BarsVisible = false, BarsInstantaneous = false;
  float BarsCounter = 0;

  bool WonLastGame = false;
  // The settlement's: this match's gold, and whether the double-gold video
  // is offered when the player leaves the game-over screen.
  int CoinsEarned = 0;
  bool OfferVideoGold = false;
  // The game-over count-up has ended (the player may leave at any time).
  bool GameOverCounted = false;

  // The clock's values, for the end of the match.
  float Duration = 0;
  double StartTime = 0;
  int Overtimes = 0;

  // Equipment (Sports.Equipment) and the item and tier on show per kind.
  std::vector<EquipmentData> Equipment;
  std::vector<int> ItemVisible, TierVisible;
  int EquipmentKind = 0;
  // The team and region flags, "Countries/" + name.
  FlagImages Flags;
  // The rank badges, one per rank (GetRankBadge).
  RankBadgeImages RankBadges;

  MatchLook Look;

  // --- Scene references, bound by name when the scene starts -----------
  NodeRef Camera, Ball, BallOpp, TeeYou, TeeOpp;
  NodeRef Shadow, Shadow2, ShadowOpp, ShadowOpp2;
  NodeRef YourFire, OppFire;
  NodeRef FlagL, FlagR, RainPart, SnowPart, Net;
  NodeRef MainMenuBall, EquipmentBall;
  SoundSource* KickSource = nullptr;
  SoundSource* CrowdSource = nullptr;
  SoundSource* MusicSource = nullptr;
  // The texts the player's and the opponent's score go to (left or right).
  std::string ScoreFontYou{hud::kScoreFontLeft}, ScoreFontOpp{hud::kScoreFontRight};

 private:
  // Sequences.
  Sequence LoadGameSequence(int mode);
  void SetupGame(int mode);
  Sequence SetupMatch(int mode);
  Sequence Countdown(int mode);
  Sequence BeginGame(int mode);
  Sequence HandleMeter();
  Sequence ExecuteToggleBars();
  Sequence SpawnBall();
  Sequence SpawnBallOpp();
  Sequence CameraTrack(NodeRef target);
  Sequence CameraTurn(NodeRef target);
  Sequence SwipeKick(Vec2 power);
  Sequence PressBoostAtStep(int kind);
  Sequence FadeIndicators();
  Sequence ApplyWind(bool yours);
  Sequence KickOpp(std::string message);
  Sequence SimKickTiming();
  void StartSimMatch();
  Sequence FakeFindMatch();
  Sequence DetectResult();
  Sequence DetectResultOpp();
  // The words a judged kick gets near the goal: shown for a moment and
  // faded on the frame, never part of the judging.
  void ShowCallout(bool yours, Callout callout, int points);
  Sequence FadeCallout(std::string element);
  Sequence SwirlWind();
  Sequence DisplayWind();
  Sequence WindParticles();
  Sequence Wobble(Vec3 startingRot);
  Sequence RunTimer(float duration);
  Sequence ShowWaitPopup();
  Sequence FadeOvertime();

  // Steps of the per-frame step and of set-up.
  void HandleTouches();
  void MoveShadows();
  void RefreshWindReadout();
  // The wind read-out while the no-wind boost holds the player's flight.
  void ShowNoWindReadout(bool on);
  void ShowWind();
  void FollowCamera();
  void SetupWeather();
  void ShowScoreBoard(int mode);
  void EndOfMatch();
  void MenuBranch();
  void BindScene();
  void StartFirstLoad();
  void StartTutorialMatch();
  void CountStatistic(std::string_view id);
  // The end of a match with a winner (match/game_over.cpp): the game-over
  // screen, the summary to the settlement, the match and settlement lines,
  // and the count-up of what was earned.
  void GameOver();
  // Fills the game-over screen from what the settlement did.
  void ShowSettled(const Settled& settled);
  // The gold counting up in the header and on the screen, one coin a
  // frame, until a second counter has passed the experience earned.
  Sequence GameOverCountUp(int coins, int xp, int balanceBefore);
  // The bar grows from the old progress (0 after a level gained) to the
  // new one over 1.5 seconds.
  Sequence GameOverXPBar(float previousProgress, float newProgress, bool gainedLevel, std::string progressText);
  // What the match hands on at its end (its own record's header freshly
  // generated).
  MatchSummary Summary();
  void PlaceBall(Node& ball, Node& tee, float x, float z);

  // HUD helpers: elements by name; a missing one changes nothing, and is
  // reported once in development (Menus::ReportMissingElement).
  Node* Element(std::string_view name) const;
  ui::Image* ImageOf(std::string_view name) const;
  ui::Text* TextOf(std::string_view name) const;
  void SetText(std::string_view name, std::string text);
  void SetOpacity(std::string_view name, float alpha);
  void SetColorKeepAlpha(std::string_view name, Color c);
  void SetHeight(std::string_view name, float height);
  float Opacity(std::string_view name) const;
  void SetShown(std::string_view name, bool shown);

  GameLinks links_;
  Web* web_ = nullptr;
  const ServerAddress* serverAddress_ = nullptr;
  std::optional<PlayRequest> play_;
  // The match's wind, stepped by SwirlWind; what it leaves is where the
  // next match's wind eases from.
  WindSteps wind_;
  ScreenRouter screens_;
  mutable std::map<std::string, NodeRef, std::less<>> elements_;
  // Flight state of the result sequences.
  float timer_ = 0, timerOpp_ = 0;

  // --- Boosts (boosts.cpp, rules in boost_rules.h) ---------------------
 public:
  // The saved count of the kind was 0 or less when the match started.
  std::array<bool, 3> BoostNoneRemaining{};
  // The player could use the kind now (recomputed every frame).
  std::array<bool, 3> BoostUsable{};
  bool YouBoostedThisMatch = false;
  // Phase of the flashing of active badges.
  float FlashBoostCounter = 0;

  // A press of the button "Boosts" + kind (from the boosts screen).
  void PressBoost(int kind);
  // The opponent uses a boost: a replayed entry or a live peer's message.
  void UseBoostOpp(int kind);
  // The same from a message: the kind as decimal text.
  void ReceiveBoostOpp(const std::string& message);
  // The level-up (the experience sends "GainedLevel"): one of each kind.
  void GainedLevel(int level);
  // Whether the button of that kind is pressable now.
  bool BoostPressable(int kind) const;

 private:
  void OnAwakeBoosts();
  Sequence ManageBoosts();
  Sequence UseBoost(bool wasYou, int kind);
  Sequence ShuffleBoost(bool wasYou, int kind);
  Sequence FlashBoost(bool wasYou, int kind);
  Sequence MeterBoost();
  void EndMeterBoost();
  void PlayBoostParticles(bool yours, int kind);
  // The meter frame's own colour, noted before the power boost first
  // pulses it.
  std::optional<Color> meterFrameColor_;

  // --- The lessons (tutorial.cpp) --------------------------------------
 public:
  // The first-launch match's lesson "Tutorial", as its countdown ends.
  void StartTutorial();
  // The menus' lesson "MenuTutorial", once, after the first real match.
  void StartMenuTutorial();
  // "TutorialFlash": the button blinks until the sequence is stopped.
  void StartTutorialFlash(std::string target);
  // The hold-and-swipe hand's animation: how fast it plays (0 holds it).
  float TutorialHandSpeed = 0;

 private:
  Sequence Tutorial();
  Sequence MenuTutorial();
  Sequence TutorialFlash(std::string target);
  Sequence TutorialHandAnimation();
  // Waits until the frame's touch list is empty, then until it is not.
  Sequence WaitForTap();
  // Shows the lesson box with one of its pictures and the text of its key.
  void ShowLessonBox(int lesson);
  // The hand's opacity 2c and scale 1 - 0.3c as c goes from 0 to 1.
  void PressHand(std::string_view hand, float c);
  // Stops the flashing and gives the button its own white back.
  void StopTutorialFlash();
  // The lessons' hold on the framework ends with them: its tutorial filter
  // off, the flashed button white again (every load stops the lessons).
  void EndLessons();
  // The distance and wind read-outs (each a panel and its parts) sit where
  // the letterbox bars come in:
  // the lesson lifts them clear of the bars and EndLessons puts them back.
  void LiftReadouts();
  float tutorialHandPhase_ = 0;
  std::string flashing_;
  std::vector<std::pair<NodeRef, Vec2>> liftedReadouts_;
};

}  // namespace kv
