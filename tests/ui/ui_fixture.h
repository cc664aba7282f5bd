// A screen with a UI on it, driven by scripted touches through the headless
// backend, as a player's fingers would drive it.
#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/ui.h"
#include "platform/headless/headless_backend.h"

namespace kv::test {

inline HeadlessOptions ScreenOf(int width, int height) {
  HeadlessOptions o;
  o.screen = {width, height, 326};
  return o;
}

struct UiFixture {
  explicit UiFixture(int width = 960, int height = 540) : backend(ScreenOf(width, height)) {
    engine.GetInput().SetScreen({width, height, 326});
  }

  Scene& GetScene() { return engine.GetScene(); }
  ui::UiSystem& Ui() { return engine.GetUi(); }

  // A root canvas authored for 960×540, following the screen's height.
  Node& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    Node& n = GetScene().CreateNode(name);
    n.Add<ui::Canvas>().SetSortingOrder(sortingOrder);
    auto& scaler = n.Add<ui::CanvasScaler>();
    scaler.SetReferenceResolution({960, 540});
    scaler.SetMatchWidthOrHeight(1);
    return n;
  }

  // An element pinned at `anchor` of its parent, with an image.
  Node& MakeBox(const std::string& name, Node& parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
    Node& n = GetScene().CreateNode(name, &parent);
    n.Add<ui::RectTransform>().Pin(anchor, size, position);
    n.Add<ui::Image>();
    return n;
  }

  ui::Button& MakeButton(const std::string& name, Node& parent, Vec2 anchor, Vec2 size, Vec2 position = {}) {
    return MakeBox(name, parent, anchor, size, position).Add<ui::Button>();
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.RunFrame(backend);
  }

  // Down, a frame, up, a frame.
  void Tap(Vec2 at) { Press(at, at); }
  void Press(Vec2 down, Vec2 up) {
    backend.TouchBegan(0, down);
    backend.TouchEnded(0, up);
    Frame(2);
  }

  HeadlessBackend backend;
  Engine engine;
};

}  // namespace kv::test
