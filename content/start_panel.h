// The start scene's panel: the game's name, a line in English and one in
// Chinese (so a picture of it shows both fonts at work), and a PLAY button.
//
// Built in code from the UI toolkit's components. What the button does is
// the caller's: `onPlay` runs when it is clicked (the start scene plays the
// tap sound and moves on).
#pragma once

#include <functional>

#include "engine/node.h"

namespace kv {

class Scene;

struct StartPanel {
  // Its own canvas, when it was not given a parent.
  NodeRef canvas;
  NodeRef panel;
  NodeRef title;
  NodeRef latinLine;
  NodeRef chineseLine;
  NodeRef playButton;
};

inline constexpr int kStartPanelSortingOrder = 10;

// Under `parent` (a node below a canvas), or on a canvas of its own named
// "StartUI" when `parent` is null.
StartPanel BuildStartPanel(Scene& scene, std::function<void()> onPlay, Node* parent = nullptr);

}  // namespace kv
