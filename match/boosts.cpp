// The boosts: the buttons' availability every rule step (ManageBoosts), the
// presses, a boost's use by either side (UseBoost) with its effect and its
// end, the badge animations (ShuffleBoost, FlashBoost), the power boost's
// meter (MeterBoost) and the level-up gift. The kick (ForwardPower) and the
// wind (ApplyWind) read BoostActive themselves.
#include "match/boost_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/render/particle_system.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/match_events.h"
#include "match/menu_state.h"
#include "career/career_progress.h"
#include "match/live_session.h"
#include "storage/saver.h"

namespace kv {

bool IsBoostKind(int kind) { return kind >= 0 && kind < BoostKind::kCount; }

std::string BoostCountKey(int kind) { return "Boosts" + FormatInt(kind); }

bool BoostUsableNow(int kind, bool kicked, bool canReignite) {
  if (kicked || !IsBoostKind(kind)) return false;
  return kind != BoostKind::kReignite || canReignite;
}

bool BoostButtonPressable(bool usable, bool usedByOpponent, bool youBoosted, bool noneRemaining) {
  return usable && !usedByOpponent && !youBoosted && !noneRemaining;
}

bool BoostPressCounts(bool pressable, bool gameEnded, bool playHeld) { return pressable && !gameEnded && !playHeld; }

std::optional<int> OpponentBoostKind(int kind, bool replay, const BoostFlags& usedByYou) {
  if (!IsBoostKind(kind)) return std::nullopt;
  auto used = [&](int k) { return usedByYou[static_cast<std::size_t>(k)]; };
  if (!replay || !used(kind)) return kind;
  if (kind == BoostKind::kPower) {
    kind = BoostKind::kNoWind;
  } else if (kind == BoostKind::kNoWind) {
    kind = BoostKind::kPower;
  }
  if (used(kind)) return std::nullopt;
  return kind;
}

bool AnimateBoost(int gameMode, bool replay, bool usedByYou) { return gameMode < 2 || replay || !usedByYou; }

Color BoostParticleColor(int kind) {
  switch (kind) {
    case BoostKind::kNoWind: return {1, 0, 0, 0.7f};
    case BoostKind::kPower: return {0, 1, 0, 0.7f};
    case BoostKind::kReignite: return {1, 0.68f, 0, 0.7f};
    default: return {1, 1, 1, 0.7f};
  }
}

BadgePlace ShuffleFrame(Vec2 button, Vec2 spot, float spotScale, float i) {
  float t = Clamp01(i);
  return {button + (spot - button) * t, 1 + (spotScale - 1) * t};
}

float FlashShade(float counter) { return 0.4f * std::sin(counter) + 0.6f; }

float FadeOpacity(float start, float c) { return start * (1 - Clamp01(c)); }

Color MeterBoostBar(Color start, float c) {
  float e = Clamp01(BoostAnimation::kMeterGreenSpeed * c);
  return {Lerp(start.r, 0.0f, e), Lerp(start.g, 0.75f, e), Lerp(start.b, 0.0f, e), start.a};
}

float MeterBoostFrameShade(float c) { return std::abs(0.7f * std::sin(c)) + 0.6f; }

}  // namespace kv

// --- The Game's boosts -------------------------------------------------------

namespace kv {

namespace {

constexpr std::size_t Index(int kind) { return static_cast<std::size_t>(kind); }

// The HUD names of a kind: its button, its badge and its cross.
std::string ButtonName(int kind) { return hud::Indexed(hud::kBoostButtonPrefix, kind); }
std::string BadgeName(int kind) { return hud::Indexed(hud::kBoostUsedPrefix, kind); }
std::string CrossName(int kind) { return hud::Indexed(hud::kBoostCrossPrefix, kind); }

ParticleSystem* ParticlesNamed(Scene& scene, std::string_view name) {
  Node* n = scene.Find(name);
  return n ? n->Get<ParticleSystem>() : nullptr;
}

// The meter's bars at rest: the red lower zone, the upper zone shown.
constexpr Color kMeterLowerColor{0.9f, 0, 0, 1};

}  // namespace

void Game::OnAwakeBoosts() {
  On("ReceiveBoostOpp", [this](const Message& m) { ReceiveBoostOpp(m.Text()); });
  On("GainedLevel", [this](const Message& m) {
    if (m.IsInt()) GainedLevel(m.Int());
  });
}

bool Game::BoostPressable(int kind) const {
  if (!IsBoostKind(kind)) return false;
  std::size_t k = Index(kind);
  return BoostButtonPressable(BoostUsable[k], BoostUsedOpp[k], YouBoostedThisMatch, BoostNoneRemaining[k]);
}

// Starts after each countdown and runs to the end of the match.
Sequence Game::ManageBoosts() {
  YouBoostedThisMatch = false;
  BoostNoneRemaining = BoostUsable = BoostActive = BoostActiveOpp = BoostUsed = BoostUsedOpp = BoostFlags{};
  // A power boost that the last load cut short leaves nothing behind.
  MeterBoosting = false;
  if (meterFrameColor_) SetColorKeepAlpha(hud::kScoreMeter, *meterFrameColor_);
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    BoostNoneRemaining[Index(kind)] = links_.saver.GetInt(BoostCountKey(kind)) <= 0;
  }
  for (;;) {
    FlashBoostCounter += BoostAnimation::kFlashSpeed * DeltaTime();
    for (int kind = 0; kind < BoostKind::kCount; ++kind) {
      BoostUsable[Index(kind)] = BoostUsableNow(kind, Kicked, CanReignite);
    }
    if (std::ranges::any_of(BoostUsed, [](bool used) { return used; })) YouBoostedThisMatch = true;
    for (int kind = 0; kind < BoostKind::kCount; ++kind) {
      Node* button = Element(ButtonName(kind));
      if (auto* b = button ? button->Get<ui::Button>() : nullptr) b->SetInteractable(BoostPressable(kind));
    }
    co_await NextFrame();
  }
}

// A press comes with a frame; it counts, or not, at the next rule step.
void Game::PressBoost(int kind) { StartStepped("PressBoost", PressBoostAtStep(kind)); }

Sequence Game::PressBoostAtStep(int kind) {
  // "Boosts" with no number, or a number the scene has no boost for.
  if (!IsBoostKind(kind)) co_return;
  std::size_t k = Index(kind);
  // A second press in the step of the first (two fingers) finds the boost
  // used before ManageBoosts has seen it.
  bool youBoosted = YouBoostedThisMatch || std::ranges::any_of(BoostUsed, [](bool used) { return used; });
  bool pressable = BoostButtonPressable(BoostUsable[k], BoostUsedOpp[k], youBoosted, BoostNoneRemaining[k]);
  if (!BoostPressCounts(pressable, State().GameEnded, HoldAction)) co_return;
  StartStepped("UseBoost", UseBoost(true, kind));
}

void Game::UseBoostOpp(int kind) {
  if (!IsBoostKind(kind)) {
    GetLog().Warning("Ignored an opponent's boost of no kind: " + FormatInt(kind));
    return;
  }
  StartStepped("UseBoost", UseBoost(false, kind));
}

void Game::ReceiveBoostOpp(const std::string& message) {
  std::optional<int> kind = ParseInt(message);
  if (!kind || !IsBoostKind(*kind)) {
    // Nothing this game writes looks like that.
    GetLog().Warning("Ignored an opponent's boost that is not a boost kind: " + message);
    return;
  }
  UseBoostOpp(*kind);
}

Sequence Game::UseBoost(bool wasYou, int kind) {
  MenuState& menus = State();
  if (menus.GameMode == -9) SetShown(hud::kBoostsMenu, false);
  if (wasYou) {
    BoostActive[Index(kind)] = true;
    BoostUsed[Index(kind)] = true;
  } else {
    // An opponent's boost that arrives while its ball flies is for the
    // kick after that one.
    while (KickedOpp) co_await NextFrame();
    std::optional<int> taken = OpponentBoostKind(kind, menus.IsSim, BoostUsed);
    if (!taken) co_return;
    kind = *taken;
    SetShown(CrossName(kind), true);
    BoostActiveOpp[Index(kind)] = true;
    BoostUsedOpp[Index(kind)] = true;
  }
  const std::size_t k = Index(kind);

  if (AnimateBoost(menus.GameMode, menus.IsSim, BoostUsed[k])) {
    Start("ShuffleBoost", ShuffleBoost(wasYou, kind));
    Start("FlashBoost", FlashBoost(wasYou, kind));
  }
  if (kind == BoostKind::kReignite) Fire(wasYou, true);
  if (kind == BoostKind::kPower && wasYou) Start("MeterBoost", MeterBoost());
  PlayBoostParticles(wasYou, kind);
  links_.events.Boost(wasYou ? "you" : "opp", kind);

  AudioClipRef ding = GetEngine().GetAudioLibrary().Get("Ding");
  if (wasYou) {
    if (menus.GameMode != -9) {
      Saver& saver = links_.saver;
      saver.Set(BoostCountKey(kind), saver.GetInt(BoostCountKey(kind)) - 1);
      saver.Save();
    }
    if (KickSource) KickSource->PlayOneShot(ding, 1);
    if (IsLiveMatch()) links_.live.SendLive("ReceiveBoostOpp", FormatInt(kind));
    menus.Record.RecordBoost(Time(), kind);
  } else if (KickSource) {
    KickSource->PlayOneShot(ding, 0.6f);
  }

  // In effect until that side's next kick has been judged and its ball is
  // back on the tee.
  auto kicked = [this, wasYou] { return wasYou ? Kicked : KickedOpp; };
  while (!kicked()) co_await NextFrame();
  while (kicked()) co_await NextFrame();

  if (wasYou) {
    BoostActive[k] = false;
    if (kind == BoostKind::kPower) EndMeterBoost();
  } else {
    BoostActiveOpp[k] = false;
  }
}

// The first system of the side bursts in the kind's colour, the second in
// the first's.
void Game::PlayBoostParticles(bool yours, int kind) {
  Scene& scene = GetEngine().GetScene();
  ParticleSystem* first = ParticlesNamed(scene, yours ? "BoostParticles0You" : "BoostParticles0Opp");
  ParticleSystem* second = ParticlesNamed(scene, yours ? "BoostParticles1You" : "BoostParticles1Opp");
  if (first) first->startColor = BoostParticleColor(kind);
  if (first && second) second->startColor = first->startColor;
  for (ParticleSystem* p : {first, second}) {
    if (!p) continue;
    p->Clear();
    p->Play();
  }
}

// The used badge flies from its button to the side's spot on the score
// board: the player's on the left ("ScoreBoostTop"), the opponent's on the
// right ("ScoreBoostBottom"). Buttons, badges and spots share one frame, so
// their anchored positions compare.
namespace {

// Where a button stands, in the frame of the badges and the spots (pinned
// at the board, the top middle): the column is pinned at the right edge, so
// the two frames part by however wide the screen is.
Vec2 InSpotFrame(const ui::RectTransform& from, const ui::RectTransform& spot) {
  PixelRect a = from.ScreenRect(), b = spot.ScreenRect();
  Vec2 size = from.Size();
  if (size.x <= 0 || a.width <= 0) return from.AnchoredPosition();
  float perUnit = a.width / size.x;
  Vec2 apart{(a.x + a.width / 2 - (b.x + b.width / 2)) / perUnit, (a.y + a.height / 2 - (b.y + b.height / 2)) / perUnit};
  return spot.AnchoredPosition() + apart;
}

}  // namespace

Sequence Game::ShuffleBoost(bool wasYou, int kind) {
  const std::string badge = BadgeName(kind), button = ButtonName(kind);
  const std::string_view spot = wasYou ? hud::kScoreBoostTop : hud::kScoreBoostBottom;
  SetShown(badge, true);
  float i = 0;
  for (;;) {
    Node* b = Element(badge);
    Node* from = Element(button);
    Node* to = Element(spot);
    auto* badgeRect = b ? b->Get<ui::RectTransform>() : nullptr;
    auto* fromRect = from ? from->Get<ui::RectTransform>() : nullptr;
    auto* toRect = to ? to->Get<ui::RectTransform>() : nullptr;
    if (!badgeRect || !fromRect || !toRect) co_return;
    BadgePlace place = ShuffleFrame(InSpotFrame(*fromRect, *toRect), toRect->AnchoredPosition(), to->LocalScale().x, i);
    badgeRect->SetAnchoredPosition(place.position);
    b->SetLocalScale({place.scale, place.scale, 1});
    if (i >= 1) co_return;
    co_await NextFrame();
    i += BoostAnimation::kShuffleSpeed * DeltaTime();
  }
}

// The badge flashes while its side's boost is in effect, then fades out.
Sequence Game::FlashBoost(bool wasYou, int kind) {
  const std::string badge = BadgeName(kind);
  const std::size_t k = Index(kind);
  auto active = [this, wasYou, k] { return wasYou ? BoostActive[k] : BoostActiveOpp[k]; };
  while (active()) {
    float v = FlashShade(FlashBoostCounter);
    if (ui::Image* image = ImageOf(badge)) image->SetColor({v, v, v, 1});
    co_await NextFrame();
  }
  const float start = Opacity(badge);
  float c = 0;
  for (;;) {
    if (c >= 1) {
      SetShown(badge, false);
      co_return;
    }
    SetOpacity(badge, FadeOpacity(start, c));
    co_await NextFrame();
    c += BoostAnimation::kFadeSpeed * DeltaTime();
  }
}

// The power boost fills the meter: the upper zone goes, the lower bar fills
// it and turns green, and the frame pulses for a second. The green full bar
// stays until the boost ends (EndMeterBoost).
Sequence Game::MeterBoost() {
  MeterBoosting = true;
  if (!meterFrameColor_) {
    if (ui::Image* frame = ImageOf(hud::kScoreMeter)) meterFrameColor_ = frame->GetColor();
  }
  ui::Image* lower = ImageOf(hud::kScoreMeterBarGreen);
  const Color start = lower ? lower->GetColor() : kMeterLowerColor;
  float c = 0;
  for (;;) {
    if (c >= 1) {
      // The frame's own colour again (its art is not white).
      if (meterFrameColor_) SetColorKeepAlpha(hud::kScoreMeter, *meterFrameColor_);
      MeterBoosting = false;
      co_return;
    }
    float g = MeterBoostFrameShade(c);
    SetColorKeepAlpha(hud::kScoreMeter, {g, g, g, 1});
    SetHeight(hud::kScoreMeterBarMulti, 0);
    SetShown(hud::kScoreMeterBarMulti, false);
    SetHeight(hud::kScoreMeterBarGreen, 1);
    SetColorKeepAlpha(hud::kScoreMeterBarGreen, MeterBoostBar(start, c));
    co_await NextFrame();
    c += DeltaTime();
  }
}

// The power boost is over: the meter as the ball's power draws it.
void Game::EndMeterBoost() {
  if (Running("MeterBoost") > 0) {
    Stop("MeterBoost");
    MeterBoosting = false;
    if (meterFrameColor_) SetColorKeepAlpha(hud::kScoreMeter, *meterFrameColor_);
  }
  SetColorKeepAlpha(hud::kScoreMeterBarGreen, kMeterLowerColor);
  SetShown(hud::kScoreMeterBarMulti, true);
  MeterBarMatch();
}

// The level-up gives one boost of each kind, however many levels one gain
// of experience crossed; the rest of the level-up is the career's.
void Game::GainedLevel(int level) {
  links_.career.RankedUp(level);
  Saver& saver = links_.saver;
  for (int kind = 0; kind < BoostKind::kCount; ++kind) {
    saver.Set(BoostCountKey(kind), saver.GetInt(BoostCountKey(kind)) + BoostCounts::kLevelUpGift);
    saver.Save();
  }
}

}  // namespace kv
