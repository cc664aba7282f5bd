// The lessons: the first-launch match's "Tutorial", the menus' "MenuTutorial"
// and the button flashing they share. They are per-frame sequences, as a
// player is: what they start (the meter, the kick, the boost) takes effect
// at the next rule step, as a touch's would.
#include "match/tutorial.h"

#include <algorithm>
#include <string>

#include "career/login_prizes.h"
#include "content/pictures.h"
#include "content/tutorial_art.h"
#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/ui.h"
#include "match/boost_rules.h"
#include "match/game.h"
#include "match/hud_names.h"
#include "match/menu_names.h"
#include "match/menu_state.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/settings.h"
#include "menus/text_helpers.h"

namespace kv {

namespace {

constexpr std::string_view kTutorialUi = "ui/tutorial";
// The swipe hand's flick: it rises this far (canvas units) over the first
// 0.4 of its clip and stays there.
constexpr float kSwipeRise = 190;
constexpr float kSwipeClip = 0.4f;
const Color kFlashBright{1, 1, 1, 1};
const Color kFlashDim{0.3f, 0.3f, 0.3f, 0.5f};

void SetPicture(Node* root, std::string_view name, std::shared_ptr<const Image> picture) {
  Node* n = root ? Menus::FindActiveOrInactive(root, name) : nullptr;
  auto* image = n ? n->Get<ui::Image>() : nullptr;
  if (image && picture) image->SetTexture(std::move(picture));
}

// The lesson box's picture and the key of its text.
// loc-keys: "Tutorial0" "Tutorial1" "Tutorial2"
std::string LessonName(int lesson) { return hud::Indexed(tutorial::kTutorialPrefix, lesson); }

}  // namespace

std::string LessonText(std::string_view text) {
  std::string lines = BreakText(text, tutorial::kLessonLineLength);
  // A break keeps its space at the start of the next line; in a box whose
  // lines are flush left it would push them in by one.
  for (std::size_t at; (at = lines.find("\n ")) != std::string::npos;) lines.erase(at + 1, 1);
  return lines;
}

void AddTutorialScene(Engine& engine) {
  Scene& scene = engine.GetScene();
  Node* hud = scene.Find(hud::kMatchHud);
  if (!hud) hud = scene.Find(names::kUi);
  LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), kTutorialUi);
  for (const NodeRef& root : ui.roots) {
    if (Node* n = root.Get(); n && hud) n->SetParent(hud, false);
  }
  ImageRef hand = SharedPicture("Tutorial/Hand", PaintTutorialHand);
  SetPicture(hud, tutorial::kTapTutorialHand0, hand);
  SetPicture(hud, tutorial::kTapTutorialHand1, hand);
  SetPicture(hud, LessonName(0), hand);
  SetPicture(hud, LessonName(1), SharedPicture("Tutorial/Swipe", PaintSwipeSign));
  // The boost the lesson shows is the no-wind one: its badge.
  Node* noWind = hud ? Menus::FindActiveOrInactive(hud, hud::Indexed(hud::kBoostButtonPrefix, 0)) : nullptr;
  if (auto* badge = noWind ? noWind->Get<ui::Image>() : nullptr) SetPicture(hud, LessonName(2), badge->Texture());
}

// --- The first-launch match's lesson ------------------------------------------

void Game::StartTutorial() {
  Stop("Tutorial");
  Start("Tutorial", Tutorial());
}

Sequence Game::WaitForTap() {
  Menus& menus = links_.menus;
  // A finger already down must be lifted first: the tap is a new touch.
  // Both are looked at in this frame first, so a tap in the very next
  // frame counts.
  while (!menus.Touches().empty()) co_await NextFrame();
  while (menus.Touches().empty()) co_await NextFrame();
}

void Game::ShowLessonBox(int lesson) {
  for (int i = 0; i < 3; ++i) {
    if (ui::Image* picture = ImageOf(LessonName(i))) picture->SetEnabled(i == lesson);
  }
  SetText(tutorial::kTutorialText, LessonText(links_.loc.L(LessonName(lesson))));
  SetShown(tutorial::kTutorialMenu, true);
}

void Game::PressHand(std::string_view hand, float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  SetOpacity(hand, std::min(2 * c, 1.0f));
  if (Node* n = Element(hand)) n->SetLocalScale({1 - 0.3f * c, 1 - 0.3f * c, 1});
}

// The hold-and-swipe hand's clip, played at TutorialHandSpeed: a flick up
// from where the hand was put.
Sequence Game::TutorialHandAnimation() {
  Node* hand = Element(tutorial::kTapTutorialHand0);
  auto* rect = hand ? hand->Get<ui::RectTransform>() : nullptr;
  if (!rect) co_return;
  const Vec2 rest = rect->AnchoredPosition();
  tutorialHandPhase_ = 0;
  for (;;) {
    tutorialHandPhase_ += TutorialHandSpeed * DeltaTime();
    const float t = std::clamp(tutorialHandPhase_ / kSwipeClip, 0.0f, 1.0f);
    const float rise = t * t * (3 - 2 * t);
    rect->SetAnchoredPosition({rest.x, rest.y + kSwipeRise * rise});
    co_await NextFrame();
  }
}

Sequence Game::Tutorial() {
  Menus& menus = links_.menus;
  const bool english = links_.settings.language == "English";
  float c = 0;

  // A clean board: no scores, clock, box, flags, boosts or wind arrow.
  SetShown(ScoreFontYou, false);
  SetShown(ScoreFontOpp, false);
  SetText(hud::kTimerFont, "");
  for (std::string_view part : {hud::kScoreBox, hud::kScoreFlagCoverLeft, hud::kScoreFlagCoverRight,
                                hud::kScoreFlagLeft, hud::kScoreFlagRight, hud::kScoreMenu, hud::kBoostsMenu,
                                hud::kScoreWindArrow}) {
    SetShown(part, false);
  }
  for (int i = 0; i < 3; ++i) {
    if (ui::Image* picture = ImageOf(LessonName(i))) picture->SetEnabled(false);
  }
  LiftReadouts();

  if (english) {
    ShowLessonBox(0);
    // For its first second the box lets no tap through to the lesson and
    // the framework's filter stands.
    menus.SetTutorial(true);
    co_await Seconds(1);
    menus.SetTutorial(false);
    co_await Start("WaitForTap", WaitForTap());
    SetShown(tutorial::kTutorialMenu, false);
    SetShown(hud::kScoreMenu, true);
    co_await Seconds(1);
  } else {
    SetShown(hud::kScoreMenu, true);
  }

  // The hold: the hand presses down, then the meter runs.
  SetShown(tutorial::kTapTutorialMenu, true);
  SetShown(tutorial::kTapTutorialHand0, true);
  SetShown(tutorial::kTapTutorialHand1, false);
  TutorialHandSpeed = 0;
  Stop("TutorialHand");
  Start("TutorialHand", TutorialHandAnimation());
  PressHand(tutorial::kTapTutorialHand0, 0);
  while (c < 1) {
    co_await NextFrame();
    c += 2.5f * DeltaTime();
    PressHand(tutorial::kTapTutorialHand0, c);
  }
  // The meter shows as it does under a player's finger.
  SetOpacity(hud::kScoreMeter, 1);
  SetOpacity(hud::kScoreMeterBarGreen, 1);
  SetOpacity(hud::kScoreMeterBarMulti, 1);
  SetOpacity(hud::kScoreMeterDark, 0.7f);
  Stop("HandleMeter");
  StartStepped("HandleMeter", HandleMeter());
  co_await Seconds(2.5);

  if (english) {
    ShowLessonBox(1);
    co_await Start("WaitForTap", WaitForTap());
    SetShown(tutorial::kTutorialMenu, false);
    co_await Seconds(1);
  }

  // The swipe: the hand flicks up.
  c = 0;
  TutorialHandSpeed = 2;
  while (c < 1) {
    co_await NextFrame();
    c += 5 * DeltaTime();
  }

  // The lesson's own kick, with the meter as it stands.
  SetShown(tutorial::kTapTutorialMenu, false);
  SetShown(tutorial::kTapTutorialHand0, false);
  SetShown(tutorial::kTapTutorialHand1, true);
  Stop("TutorialHand");
  Stop("HandleMeter");
  StartStepped("SwipeKick", SwipeKick({0, 0}));
  // It kicks at the next rule step; then the ball flies, is judged and is
  // put back.
  co_await Until([this] { return !Kicked && Running("SwipeKick") == 0; });

  if (english) {
    SetShown(hud::kScoreMenu, false);
    SetShown(tutorial::kTapTutorialMenu, false);
    ShowLessonBox(2);
    co_await Start("WaitForTap", WaitForTap());
    SetShown(tutorial::kTutorialMenu, false);
  }
  SetShown(hud::kBoostsMenu, true);
  co_await Seconds(1);

  // The boost: the second hand presses the no-wind boost's button.
  SetShown(tutorial::kTapTutorialMenu, true);
  c = 0;
  PressHand(tutorial::kTapTutorialHand1, 0);
  while (c < 1) {
    co_await NextFrame();
    c += 1.5f * DeltaTime();
    PressHand(tutorial::kTapTutorialHand1, c);
  }
  SetShown(tutorial::kTapTutorialMenu, false);
  // In the lesson the boost hides the buttons and keeps the saved counts.
  StartStepped("UseBoost", UseBoost(true, BoostKind::kNoWind));
  co_await Seconds(1);

  LoadGame(0);
}

// --- The menus' lesson ------------------------------------------------------

void Game::StartTutorialFlash(std::string target) {
  Stop("TutorialFlash");
  flashing_ = target;
  Start("TutorialFlash", TutorialFlash(std::move(target)));
}

Sequence Game::TutorialFlash(std::string target) {
  bool on = false;
  float counter = 0;
  for (;;) {
    counter += DeltaTime();
    if (counter > 0.25f) {
      counter = 0;
      const bool wasOn = on;
      on = !on;
      if (ui::Image* image = ImageOf(target)) image->SetColor(wasOn ? kFlashDim : kFlashBright);
    }
    co_await NextFrame();
  }
}

void Game::StopTutorialFlash() {
  Stop("TutorialFlash");
  if (flashing_.empty()) return;
  if (ui::Image* image = ImageOf(flashing_)) image->SetColor(kFlashBright);
  flashing_.clear();
}

void Game::LiftReadouts() {
  Node* bar = Element(hud::kBarsBottom);
  Node* panel = Element(hud::kScoreDistance);
  auto* barRect = bar ? bar->Get<ui::RectTransform>() : nullptr;
  auto* panelRect = panel ? panel->Get<ui::RectTransform>() : nullptr;
  if (!barRect || !panelRect || !liftedReadouts_.empty()) return;
  // Just clear of the bar: the panels' lower edge a few units above it
  // (and clear of the meter above them).
  const float below = panelRect->AnchoredPosition().y - panelRect->SizeDelta().y * panelRect->Pivot().y;
  const float lift = std::max(0.0f, barRect->SizeDelta().y + 4 - below);
  for (std::string_view name : {hud::kScoreDistance, hud::kScoreDistanceIcon, hud::kScoreDistanceText,
                                hud::kScoreDistanceLabel, hud::kScoreWind, hud::kScoreWindArrow, hud::kScoreWindBoost,
                                hud::kScoreWindText, hud::kScoreWindLabel}) {
    Node* n = Element(name);
    auto* rect = n ? n->Get<ui::RectTransform>() : nullptr;
    if (!rect) continue;
    const Vec2 at = rect->AnchoredPosition();
    liftedReadouts_.emplace_back(n, at);
    rect->SetAnchoredPosition({at.x, at.y + lift});
  }
}

void Game::EndLessons() {
  for (auto& [ref, at] : liftedReadouts_) {
    if (Node* n = ref.Get()) {
      if (auto* rect = n->Get<ui::RectTransform>()) rect->SetAnchoredPosition(at);
    }
  }
  liftedReadouts_.clear();
  StopTutorialFlash();
  Menus& menus = links_.menus;
  menus.SetTutorial(false);
  menus.SetTutorialAllow("");
}

void Game::StartMenuTutorial() {
  Stop("MenuTutorial");
  Start("MenuTutorial", MenuTutorial());
}

Sequence Game::MenuTutorial() {
  Menus& menus = links_.menus;
  menus.SetTutorial(true);
  // Each step lets only its button through and flashes it, until the
  // framework's count moves on: a press of that button, or the first
  // claim's completion.
  auto allow = [this, &menus](std::string_view name) {
    StopTutorialFlash();
    menus.SetTutorialAllow(std::string(name));
    StartTutorialFlash(std::string(name));
    return menus.TutorialState();
  };
  int at = allow(menu::kMainShop);
  co_await Until([&menus, &at] { return menus.TutorialState() != at; });
  // A prize claimed before this match leaves the button closed for a
  // while: the lesson would wait behind it with every other button shut.
  if (links_.prizes.SecondsToNextPrize() <= 0) {
    at = allow(prizes::kStorePrize);
    co_await Until([&menus, &at] { return menus.TutorialState() != at; });
  }
  at = allow(menu::kMainPlay);
  co_await Until([&menus, &at] { return menus.TutorialState() != at; });
  EndLessons();
  ReturnToMain();
  // loc-keys: "PR_Claimed" "PR_ComeBack"
  menus.Popup(links_.loc.L(tutorial::kClaimedKey) + " " + links_.loc.L(tutorial::kComeBackKey));
}

}  // namespace kv
