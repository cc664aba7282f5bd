/*
 * Builds a centred panel as a tree of UI nodes: backdrop, top stripe, three lines of text and a
 * button. The helpers make each node under a given parent, and the builder then places it through
 * its rect. The returned struct refers to the main nodes, while the scene creates them all.
 */
#include "content/start_panel.h"

#include <string>
#include <utility>

#include "engine/scene.h"
#include "engine/ui.h"

namespace kv {

namespace {

constexpr Color kPanel{0.07f, 0.11f, 0.2f, 0.92f};
constexpr Color kStripe{0.95f, 0.75f, 0.2f, 1};
constexpr Color kButton{0.16f, 0.62f, 0.3f, 1};
constexpr Color kLine{0.85f, 0.9f, 1, 1};

// The rect is added here, so callers can dereference Get<ui::RectTransform>() without a check.
Node& Element(Scene& scene, const std::string& name, Node& parent) {
  Node& n = scene.CreateNode(name, &parent);
  n.SetLayer(5);  // the UI layer
  n.Add<ui::RectTransform>();
  return n;
}

Node& Label(Scene& scene, const std::string& name, Node& parent, const std::string& text, int size, Color color) {
  Node& n = Element(scene, name, parent);
  auto& t = n.Add<ui::Text>();
  t.SetContent(text);
  t.SetFontSize(size);
  t.SetColor(color);
  t.SetAlignment(ui::TextAnchor::MiddleCenter);
  return n;
}

}  // namespace

StartPanel BuildStartPanel(Scene& scene, std::function<void()> onPlay, Node* parent) {
  StartPanel out;
  // With a parent given, this block is skipped and out.canvas stays unset.
  if (!parent) {
    Node& canvas = scene.CreateNode("StartUI");
    canvas.SetLayer(5);
    canvas.Add<ui::Canvas>().SetSortingOrder(kStartPanelSortingOrder);
    auto& scaler = canvas.Add<ui::CanvasScaler>();
    scaler.SetReferenceResolution({960, 540});
    scaler.SetMatchWidthOrHeight(1);  // landscape: the height sets the size
    out.canvas = &canvas;
    parent = &canvas;
  }

  Node& panel = Element(scene, "StartPanel", *parent);
  panel.Get<ui::RectTransform>()->Pin({0.5f, 0.5f}, {560, 360});
  auto& backdrop = panel.Add<ui::Image>();
  backdrop.SetColor(kPanel);
  // The backdrop and stripe are decoration, so they opt out of pointer input; the button's image
  // keeps the default.
  backdrop.SetTakesPointers(false);
  out.panel = &panel;

  Node& stripe = Element(scene, "StartStripe", panel);
  stripe.Get<ui::RectTransform>()->SetAnchors({0, 1}, {1, 1});
  stripe.Get<ui::RectTransform>()->SetPivot({0.5f, 1});
  stripe.Get<ui::RectTransform>()->SetSizeDelta({0, 8});
  auto& stripeImage = stripe.Add<ui::Image>();
  stripeImage.SetColor(kStripe);
  stripeImage.SetTakesPointers(false);

  Node& title = Label(scene, "StartTitle", panel, "Kickvale", 60, {1, 1, 1, 1});
  // The offsets step down by 85 and then 50 units, more than the 80 and 40 unit heights above, so
  // the lines don't overlap.
  title.Get<ui::RectTransform>()->Pin({0.5f, 1}, {520, 80}, {0, -30});
  out.title = &title;

  Node& latin = Label(scene, "StartLatin", panel, "Head-to-head kicking duel", 26, kLine);
  latin.Get<ui::RectTransform>()->Pin({0.5f, 1}, {520, 40}, {0, -115});
  out.latinLine = &latin;

  Node& chinese = Label(scene, "StartChinese", panel, "踢球对决 · 点击开始", 30, kStripe);
  chinese.Get<ui::RectTransform>()->Pin({0.5f, 1}, {520, 44}, {0, -165});
  out.chineseLine = &chinese;

  Node& play = Element(scene, "StartPlay", panel);
  play.Get<ui::RectTransform>()->Pin({0.5f, 0}, {240, 72}, {0, 36});
  play.Add<ui::Image>().SetColor(kButton);
  auto& button = play.Add<ui::Button>();
  // The listener owns the callback, as clicks come after this function returns. An empty one is
  // skipped, since calling an empty std::function throws.
  button.Clicked().AddListener([onPlay = std::move(onPlay)] {
    if (onPlay) onPlay();
  });
  Node& playText = Label(scene, "StartPlayText", play, "Play", 34, {1, 1, 1, 1});
  playText.Get<ui::RectTransform>()->Stretch();
  playText.Get<ui::Text>()->SetUpperCase(true);
  out.playButton = &play;
  return out;
}

}  // namespace kv
