// Judging a kick and scoring it: the rule, the result sequences of both
// balls, the points, the streak fire and the fireworks.
#include "sim/result.h"

#include <cmath>
#include <optional>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "match/game.h"
#include "match/match_events.h"
#include "match/menu_state.h"
#include "menus/menus.h"
#include "match/live_session.h"
#include "match/net.h"
#include "menus/loc.h"
#include "menus/utf8.h"
#include "engine/ui.h"

// --- The Game's judging and scoring ----------------------------------------

namespace kv {

// The fire node's active flag is the only record of a burning streak; a missing node counts as not
// burning.
bool Game::YourFireShown() const { return YourFire && YourFire->ActiveSelf(); }
bool Game::OppFireShown() const { return OppFire && OppFire->ActiveSelf(); }

// Watches the player's flight, one rule step at a time; judges it in the
// first step beyond the goal line, or misses it. Then the ball goes back
// 0.7 s later.
Sequence Game::DetectResult() {
  timer_ = 0;
  Node* ball = Ball.Get();
  if (!ball) co_return;
  Vec3 start = ball->Position();
  CanReignite = false;
  // Clears a touch left from an earlier flight, so the call-out below reflects this one alone.
  if (auto* contacts = ball->Get<BallCollision>()) contacts->ForgetPost();
  Verdict verdict;
  for (;;) {
    // Looked up anew after each frame, since the ball may have gone meanwhile. In that case the
    // sequence ends with no verdict, no score and no respawn.
    ball = Ball.Get();
    if (!ball) co_return;
    verdict = JudgeFrame(timer_, start, ball->Position());
    if (verdict != Verdict::Flying) break;
    timer_ += DeltaTime();
    co_await NextFrame();
  }
  Vec3 p = ball->Position();
  links_.events.Result("you", verdict == Verdict::Good, p);
  // Taken before Fire can change the flames: the fourth good kick in a row lights the fire but is
  // itself scored as unlit, and the kick after it is the first to count as burning.
  int points = KickPoints(YourFireShown());
  auto* contacts = ball->Get<BallCollision>();
  // The lesson's own kicks are told by the lesson.
  if (State().GameMode != -9) ShowCallout(true, CalloutFor(verdict, p, contacts && contacts->TouchedPost()), points);
  if (verdict == Verdict::Good) {
    TriggerFireworks();
    IncrementScore(points);
    ConsecutiveMakesYou += 1;
    MakesThisGame += 1;
    if (ConsecutiveMakesYou >= 4 && !YourFireShown()) {
      Fire(true, true);
      if (IsLiveMatch()) links_.live.SendLive("SetFire", "1");
    }
    if (State().GameMode != -9) CountStatistic("goals");
    // Only a good kick moves the spawn position back; a miss leaves it as it was.
    SpawnPosition -= kStepBack;
    Look.particlesYou = {0, 1, 0, 1};
  } else {
    if (!HoldAction && KickSource) KickSource->PlayOneShot(GetEngine().GetAudioLibrary().Get("CrowdBoo"), 1);
    Look.particlesYou = {1, 0, 0, 1};
    if (YourFireShown()) {
      Fire(true, false);
      if (IsLiveMatch()) links_.live.SendLive("SetFire", "0");
      // Set only when a miss puts out a burning fire; the next run of DetectResult clears it at
      // its start.
      CanReignite = true;
    }
    ConsecutiveMakesYou = 0;
  }
  ResultIn = true;
  // Across and up follow the ball at the verdict, but the depth is fixed, however far the kick
  // got.
  Look.particlesYouAt = {p.x, p.y, 46.7f};
  co_await Seconds(0.7);
  StartStepped("SpawnBall", SpawnBall());
}

// The opponent's flight: scored here only when the opponent is simulated
// or replayed; a live peer scores its own kicks and says so.
Sequence Game::DetectResultOpp() {
  timerOpp_ = 0;
  Node* ball = BallOpp.Get();
  if (!ball) co_return;
  Vec3 start = ball->Position();
  if (auto* contacts = ball->Get<BallCollision>()) contacts->ForgetPost();
  Verdict verdict;
  for (;;) {
    ball = BallOpp.Get();
    if (!ball) co_return;
    verdict = JudgeFrame(timerOpp_, start, ball->Position());
    if (verdict != Verdict::Flying) break;
    timerOpp_ += DeltaTime();
    co_await NextFrame();
  }
  Vec3 p = ball->Position();
  // Decides whether this side keeps the opponent's score and fire. In a live match the peer's
  // messages do that through OpponentScore and SetFire, so acting here as well would count a goal
  // twice.
  bool local = IsSingle || State().IsSim;
  links_.events.Result("opp", verdict == Verdict::Good, p);
  auto* contacts = ball->Get<BallCollision>();
  if (State().GameMode != -9) {
    ShowCallout(false, CalloutFor(verdict, p, contacts && contacts->TouchedPost()), OppFireShown() ? 2 : 1);
  }
  if (verdict == Verdict::Good) {
    // Goes through the handler for live messages, hence the text argument. That handler also moves
    // the opponent's spawn position back, which is why this branch does not. The fire is read
    // before a fourth goal can light it.
    if (local) OpponentScore(OppFireShown() ? "2" : "1");
    ConsecutiveMakesOpp += 1;
    MakesThisGameOpp += 1;
    if (ConsecutiveMakesOpp >= 4 && !OppFireShown() && local) Fire(false, true);
    Look.particlesOpp = {0, 1, 0, 1};
  } else {
    Look.particlesOpp = {1, 0, 0, 1};
    if (OppFireShown() && local) Fire(false, false);
    ConsecutiveMakesOpp = 0;
  }
  ResultInOpp = true;
  Look.particlesOppAt = {p.x, p.y, 46.7f};
  // Overrides the alpha of whichever colour was chosen above, so the opponent's particles are half
  // transparent.
  Look.particlesOpp.a = 0.5f;
  co_await Seconds(0.7);
  StartStepped("SpawnBallOpp", SpawnBallOpp());
}

// --- The call-outs ------------------------------------------------------------

void Game::ShowCallout(bool yours, Callout callout, int points) {
  std::string_view box = yours ? hud::kCallout : hud::kCalloutOpp;
  // loc-keys: "CalloutGood" "CalloutOffPostGood" "CalloutOffThePost" "CalloutWideLeft" "CalloutWideRight" "CalloutShort"
  Loc& loc = links_.loc;
  std::string text = ToUpper(loc.L(CalloutKey(callout)));
  bool good = callout == Callout::Good || callout == Callout::GoodOffPost;
  if (good) text += " +" + FormatInt(points);
  // Added after ToUpper, so this second line keeps the case of its translation.
  if (callout == Callout::GoodOffPost) text += "\n" + loc.L("CalloutOffPostGood");
  SetText(yours ? hud::kCalloutText : hud::kCalloutOppText, std::move(text));
  Color colour = good ? Color{0.45f, 1, 0.5f, 1} : Color{1, 0.42f, 0.36f, 1};
  if (!yours) colour.a = 0.9f;
  if (ui::Text* t = TextOf(yours ? hud::kCalloutText : hud::kCalloutOppText)) t->SetColor(colour);
  std::string name(box);
  // The sequence name includes the element, so each side's call-out fades on its own. Stopping the
  // old fade first keeps it from hiding the new call-out early.
  Stop("FadeCallout" + name);
  Start("FadeCallout" + name, FadeCallout(name));
}

// Drawn only: shown at once, held a moment, gone within a second.
Sequence Game::FadeCallout(std::string element) {
  constexpr float kHold = 0.35f, kFade = 0.55f;
  Node* node = Element(element);
  if (!node) co_return;
  node->SetActive(true);
  NodeRef ref = node;
  float t = 0;
  while (t < kHold + kFade) {
    node = ref.Get();
    if (!node) co_return;
    // Full for 0.35 s, then falling evenly: at t = 0.625 the alpha is 1 - 0.275 / 0.55 = 0.5.
    if (auto* group = node->Get<ui::CanvasGroup>()) group->SetAlpha(t < kHold ? 1 : 1 - (t - kHold) / kFade);
    co_await NextFrame();
    t += DeltaTime();
  }
  if ((node = ref.Get())) node->SetActive(false);
}

// Sends the points of this kick and not the total, because OpponentScore adds what it receives:
// going from 5 to 7 sends "2".
void Game::IncrementScore(int points) {
  YourScore += points;
  SetText(ScoreFontYou, FormatInt(YourScore));
  links_.events.Score("you", points, YourScore);
  if (IsLiveMatch()) links_.live.SendLive("OpponentScore", FormatInt(points));
}

// Text that is not a number changes nothing: score, spawn position and event are all left alone.
void Game::OpponentScore(const std::string& message) {
  std::optional<int> points = ParseInt(message);
  if (!points) {
    GetLog().Warning("Ignored an opponent's score that is not a number: " + message);
    return;
  }
  OppScore += *points;
  SetText(ScoreFontOpp, FormatInt(OppScore));
  SpawnPositionOpp -= kStepBack;
  links_.events.Score("opp", *points, OppScore);
}

// Without a fire node there is no event and no sound either. It does not tell a live peer;
// DetectResult sends that message itself.
void Game::Fire(bool yours, bool enable) {
  Node* fire = (yours ? YourFire : OppFire).Get();
  if (!fire) return;
  fire->SetActive(enable);
  links_.events.Fire(yours ? "you" : "opp", enable);
  if (enable && KickSource) KickSource->PlayOneShot(GetEngine().GetAudioLibrary().Get("FireLight"), 0.9f);
}

void Game::SetFire(const std::string& message) {
  Node* fire = OppFire.Get();
  if (!fire) return;
  // Any text other than "1" puts the fire out.
  bool on = message == "1";
  fire->SetActive(on);
  links_.events.Fire("opp", on);
  if (on && KickSource) KickSource->PlayOneShot(GetEngine().GetAudioLibrary().Get("FireLight"), 0.8f);
}

void Game::TriggerFireworks() {
  RandomStream& game = GetRandom().Game();
  AudioLibrary& library = GetEngine().GetAudioLibrary();
  if (KickSource) {
    KickSource->PlayOneShot(ChooseClip(library.Variants("Firework"), game), 1);
    KickSource->PlayOneShot(library.Get("CrowdCheer"), 1);
  }
  std::size_t count = Look.fireworkHeights.size();
  // The first firework draws from a higher range than the others. The heights' size bounds the
  // loop, so fireworkColors needs at least as many entries.
  for (std::size_t i = 0; i < count; ++i) {
    Look.fireworkHeights[i] = static_cast<float>(i == 0 ? game.Range(54, 65) : game.Range(44, 58));
    Look.fireworkColors[i] = game.ColorHSV(0, 1, 0.4f, 0.8f, 0.8f, 1);
  }
}

}  // namespace kv
