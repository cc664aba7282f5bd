// The end of a match with a winner: the game-over screen, the settlement
// (career/career_settlement.h) and the count-up of what it paid.
#include <algorithm>
#include <string>

#include "career/career_progress.h"
#include "career/ranks.h"
#include "career/settlement.h"
#include "career/ticker_names.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "engine/ui/selectable.h"
#include "match/frame_names.h"
#include "match/game.h"
#include "match/match_events.h"
#include "match/season_screens.h"
#include "match/menu_state.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/utf8.h"

namespace kv {

namespace {

// Palette entries of the screen's texts.
constexpr int kRematchColor = 10;
constexpr int kVictoryColor = 12;
constexpr int kDefeatColor = 13;
constexpr float kXPBarSeconds = 1.5f;

// Stops the counter's sound however the count-up ends (also when the
// player leaves first and the match's sequences are stopped).
struct SoundStop {
  // May be null, when the counter's node has no sound source; the holder only stops the source and
  // does not own it.
  SoundSource* source;
  ~SoundStop() {
    if (source) source->Stop();
  }
};

}  // namespace

// Runs in a fixed order: stop the match and raise the screen, take the summary, clear what an
// earlier game-over screen left, settle, report, then hand the settled result to ShowSettled. The
// figures on the screen come from the settlement, so nothing can show them earlier.
void Game::GameOver() {
  MenuState& state = State();
  Menus& menus = links_.menus;
  // SpawnBall and SpawnBallOpp wait while this is set, so neither ball goes back on its tee behind
  // the screen.
  state.GameEnded = true;
  menus.RestartMenus();
  if (SoundSource* fx = menus.EffectsSource()) fx->PlayOneShot(GetEngine().GetAudioLibrary().Get("Gong"), 0.6f);
  OfferVideoGold = false;
  // Turns true again only when GameOverCountUp reaches its end; a count-up stopped early leaves it
  // false.
  GameOverCounted = false;
  SetShown(hud::kScoreWindArrow, false);
  menus.Sho(frame::kGameOverMenu);
  Stop("SimMatch");
  // The wind stays as the match left it, for the next match to ease from:
  // not moved on by however long the game-over screen shows.
  Stop("SwirlWind");
  if (play_ && play_->recordOut) WriteOwnRecord(*play_->recordOut);
  MatchSummary s = Summary();

  SetShown(frame::kGameOverShare, false);
  SetShown(frame::kGameOverShareFacebook, false);
  if (Node* rematch = Element("GameOverRematch")) {
    if (auto* button = rematch->Get<ui::Selectable>()) button->SetInteractable(true);
  }
  SetColorKeepAlpha("GameOverRematchText", menus.ColorAt(kRematchColor));
  SetText("GameOverSpeech", "...");
  SetText("GameOverNameYou", ToUpper(YourName));
  SetText("GameOverNameOpp", ToUpper(OppName));
  SetText("GameOverScoreYou", FormatInt(YourScore));
  SetText("GameOverScoreOpp", FormatInt(OppScore));
  CoinsEarned = 0;
  // Hidden first in both modes, because the branches below only show: a season match gets just the
  // continue button, any other the rematch, its speech bubble and quit.
  for (std::string_view name : {std::string_view("GameOverRematch"), std::string_view("GameOverSpeechBubble"),
                                frame::kGameOverContinue, frame::kGameOverQuit}) {
    SetShown(name, false);
  }
  if (IsSeason) {
    SetShown(frame::kGameOverContinue, true);
  } else {
    SetShown("GameOverRematch", true);
    SetShown("GameOverSpeechBubble", true);
    SetShown(frame::kGameOverQuit, true);
  }

  // Taken before the settlement runs and reported after it, so ReportSeasonMatch gets the week as
  // it stood beforehand.
  const SeasonWeek seasonWeek = IsSeason ? NoteSeasonWeek(*this) : SeasonWeek{};
  Settled settled = links_.settlement.GameOver(s);
  WonLastGame = s.won;
  // Kept for FinishedRewardedVideo, which adds this amount to the currency if the video is
  // completed.
  CoinsEarned = settled.figures.gold;
  OfferVideoGold = settled.offerVideo;
  links_.events.Match(s);
  links_.events.Settlement(s, settled);
  if (IsSeason) ReportSeasonMatch(*this, seasonWeek, s.won);
  ShowSettled(settled);
}

// Leaves through LoadGame whether or not the video was completed; only the payment depends on it.
void Game::FinishedRewardedVideo(bool completed) {
  if (completed && CoinsEarned > 0) links_.career.AddCurrency(CoinsEarned);
  // The offer is the match's one: however its video ended, a second end
  // pays nothing.
  CoinsEarned = 0;
  LoadGame(0);
}

void Game::ShowSettled(const Settled& settled) {
  Menus& menus = links_.menus;
  const SettlementFigures& f = settled.figures;
  if (settled.won) {
    SetShown(frame::kGameOverShare, true);
    SetShown(frame::kGameOverShareFacebook, true);
  }
  SetText("GameOverHeaderText", ToUpper(links_.loc.L(settled.won ? "Victory" : "Defeat")));
  SetColorKeepAlpha("GameOverHeaderText", menus.ColorAt(settled.won ? kVictoryColor : kDefeatColor));
  SetText(hud::Indexed("GameOverStatValues", 0), FormatInt(f.winBonus));
  SetText(hud::Indexed("GameOverStatValues", 1), FormatInt(f.streakBonus));
  SetText(hud::Indexed("GameOverStatValues", 2), FormatInt(f.scoreXP));
  SetShown("GameOverHighScore", settled.newHighScore);

  const std::string into = FormatInt(settled.xpIntoLevel) + " / " + FormatInt(settled.xpForLevel);
  // The bar and the count-up below run side by side as separate named sequences, so either can be
  // stopped by its name.
  Start("GameOverXPBar",
        GameOverXPBar(settled.progressBefore, settled.progress, settled.level != settled.levelBefore, into));
  SetText("GameOverRank", "(" + FormatInt(settled.level) + ")");
  // The "Previous" elements show the level held now, after the settlement, and the "Next" ones the
  // level above: at level 7 they show ranks 7 and 8.
  SetText("GameOverRankTitlePrevious", GetRankName(settled.level));
  SetText("GameOverRankTitleNext", GetRankName(settled.level + 1));
  if (ui::Image* b = ImageOf("GameOverBadgePrevious")) b->SetTexture(RankBadges.Get(settled.level));
  if (ui::Image* b = ImageOf("GameOverBadgeNext")) b->SetTexture(RankBadges.Get(settled.level + 1));
  SetText("GameOverRankProgress", into + " XP");

  // Stands as the final text when there are no coins and no XP, since the count-up then ends
  // before writing any.
  SetText(frame::kGameOverFinalCurrency, "+0");
  Start("GameOver", GameOverCountUp(f.gold, f.xp, settled.balanceBefore));
}

// Adds one coin a frame while x climbs to xp unseen, only lengthening the count. With 3 coins and
// 12 XP, x goes to 4, then up by ones: the coins are in at frame 3, x reaches 12 at frame 9, and
// frame 10 finishes.
Sequence Game::GameOverCountUp(int coins, int xp, int balanceBefore) {
  // Created at the first count-up and found again by name at later ones, so sources don't pile up
  // under the game's node.
  Node* node = GetNode().FindChild("IncrementerSource");
  if (!node) {
    node = &GetEngine().GetScene().CreateNode("IncrementerSource", &GetNode());
    node->Add<SoundSource>(GetEngine().GetAudioLibrary().Get("Counter"), 1.0f, true);
  }
  SoundSource* counter = node->Get<SoundSource>();
  if (counter) counter->Play();
  SoundStop stop{counter};
  int c = 0, x = 0;
  for (;;) {
    co_await NextFrame();
    if (c < coins) {
      c += 1;
    } else if (x >= xp) {
      // Silences the counter before the coin sound starts; SoundStop would do so only on return.
      if (counter) counter->Stop();
      if (SoundSource* fx = links_.menus.EffectsSource()) fx->PlayOneShot(GetEngine().GetAudioLibrary().Get("Coin"));
      GameOverCounted = true;
      co_return;
    }
    x += xp - x <= 10 ? 1 : 4;
    // Counts from the balance before the settlement: 200 and 3 coins run 201, 202, 203.
    SetText(ticker::kTickerCurrencyText, FormatInt(balanceBefore + c));
    SetText(frame::kGameOverFinalCurrency, "+" + FormatInt(c));
  }
}

// Takes the text by value because the sequence outlives the caller's string.
Sequence Game::GameOverXPBar(float previousProgress, float newProgress, bool gainedLevel, std::string progressText) {
  SetText("GameOverRankProgress", progressText);
  Node* fill = Element("GameOverFill");
  // After a level gain the old progress belongs to another level, so 0.8 to 0.2 fills from 0 to
  // 0.2 instead of shrinking.
  const float from = gainedLevel ? 0 : previousProgress;
  auto scaleTo = [&](float p) {
    // Looked up by name at each step, so no node pointer is held across frames.
    if (Node* n = fill ? Element("GameOverFill") : nullptr) {
      Vec3 sc = n->LocalScale();
      n->SetLocalScale({p, sc.y, sc.z});
    }
  };
  float t = 0;
  for (;;) {
    float fraction = std::clamp(t / kXPBarSeconds, 0.0f, 1.0f);
    scaleTo(from + (newProgress - from) * fraction);
    // Checked after drawing: the clamp has by then put the bar exactly on newProgress, even if the
    // last frame overshot the time.
    if (t > kXPBarSeconds) co_return;
    co_await NextFrame();
    t += DeltaTime();
  }
}

}  // namespace kv
