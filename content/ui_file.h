// The scene's UI as data: trees of UI elements written in JSON under
// assets/ui/, read here and built into scene nodes with the UI toolkit's
// components (engine/ui.h). The menus then find the elements by name.
//
// A file:
//
//   {
//     "palette":  [ {"name": "Main", "color": [1, 1, 1, 0.91]}, ... ],
//     "elements": [ <element>, ... ]            the roots, in order
//   }
//
// An element (every field but "name" may be left out):
//
//   "name"         text, required; may carry name codes after a space
//   "active"       bool (true): its own active flag
//   "layer"        whole number (5, the UI layer)
//   "scale"        [x, y] (1, 1): the node's local scale
//   "rect"         where it sits in its parent, one of
//                    {"stretch": inset}                        over the parent
//                    {"pin": [ax, ay], "size": [w, h], "position": [x, y]}
//                    {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                     "position": [x, y], "size": [w, h]}
//                  (left out: stretched over the parent)
//   "canvas"       {"sortingOrder": n, "overrideSorting": bool}
//   "scaler"       {"mode": "scaleWithScreenSize" | "constantPixelSize",
//                   "referenceResolution": [w, h], "scaleFactor": f,
//                   "match": "widthOrHeight" | "expand" | "shrink",
//                   "matchWidthOrHeight": f}
//   "canvasGroup"  {"alpha": f, "interactable": bool, "blocksPointers": bool,
//                   "ignoreParentGroups": bool}
//   "rectMask"     bool
//   "image"        {"color": colour, "takesPointers": bool, "enabled": bool,
//                   "picture": name of a picture painted in code
//                   (content/pictures.h: "Hud/Pause"); without one, a
//                   plain rectangle of its colour}
//   "text"         {"text": text, "size": n, "color": colour,
//                   "alignment": "upperLeft" ... "middleCenter" ... "lowerRight",
//                   "upperCase": bool, "wrap": bool, "richText": bool,
//                   "lineSpacing": f, "takesPointers": bool}
//   "button"       <selectable>
//   "inputField"   <selectable> + {"textElement": name, "placeholder": name,
//                   "characterLimit": n, "text": text}
//   "slider"       <selectable> + {"min": f, "max": f, "value": f,
//                   "wholeNumbers": bool, "direction": "leftToRight" |
//                   "rightToLeft" | "bottomToTop" | "topToBottom",
//                   "fill": name, "handle": name}
//   "toggle"       <selectable> + {"isOn": bool, "mark": name}
//   "children"     [ <element>, ... ]
//   "repeat"       <repeat>: the element is a template, built once per row
//
//   <selectable>   {"interactable": bool, "transition": "colorTint" | "none",
//                   "colors": {"normal": colour, "highlighted": colour,
//                              "pressed": colour, "selected": colour,
//                              "disabled": colour, "multiplier": f,
//                              "fadeDuration": f},
//                   "tintChildren": bool}     tint the children's graphics too
//   colour         [r, g, b] or [r, g, b, a], each 0..1
//   name           the plain name of an element below this one
//
// Texts may name text keys in double quotes ("\"Yes\""); the menus put the
// translations in when they register the tree.
//
// A template for repeated rows:
//
//   <repeat>       {"count": n,              required, 1..kMaxUiRepeat: the copies
//                   "index": marker,         ("#") replaced by the copy's number
//                   "from": n,               (0) the first copy's number
//                   "step": [dx, dy],        ([0, 0]) added to "rect" "position" per copy
//                   "values": {marker: [text, ...], ...}}
//                                            one text per copy (n of them) for
//                                            each further marker
//
// The element and everything below it are copied count times in its place
// among its siblings. In each copy every marker is replaced, wherever it
// stands, in the names, texts ("text", "inputField.text"), pictures and
// the names a selectable refers to ("textElement", "placeholder", "fill",
// "handle", "mark"); copy i gets the number from + i and the i-th text of
// each value list. Every name in the template must hold a marker, or the
// copies would share it. Markers must not lie inside one another. The
// boosts' row:
//
//   {"name": "Boosts#", "rect": {"pin": [0.5, 1], "size": [52, 52], "position": [410, -190]},
//    "repeat": {"count": 3, "step": [0, -74],
//               "values": {"@": ["BoostNoWind", "BoostPower", "BoostReignite"]}},
//    "children": [{"name": "BoostsLabel#", "text": {"text": "\"@\""}}]}
//
// builds Boosts0 (label "BoostNoWind"), Boosts1 74 units lower, Boosts2.
// A template inside a template is expanded first; the outer one's markers
// then number its copies too ("Cell#_@" with "@" the inner index marker).
//
// Reading is strict about shape and forgiving about content. A file that is
// not JSON, or whose top is not an object with an "elements" list, builds
// nothing and leaves the scene as it was. Anything else that is wrong (an
// unknown field, a value of the wrong kind or out of range, an element
// without a name, nesting deeper than kMaxDepth) is reported with the file,
// the element's path and the field, and the default is used (an element
// without a name is left out with its subtree); the rest of the file is
// built. A palette entry that is wrong stays in its place as white, so the
// indices of the entries after it do not move. A template's mistakes are
// reported once, at the template's path ("Hud/Boosts#.repeat: 'count' ...");
// a "repeat" without a usable count builds the element once as written, a
// name without a marker builds one copy, a value list of the wrong length
// is left out, and copies past kMaxUiCopies in a file are not made.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ui.h"

namespace kv {

class Log;
class Resources;
class Scene;

// One entry of the menus' named colour palette.
struct PaletteColor {
  std::string name;
  Color color;
};

struct UiRectDesc {
  Vec2 anchorMin{0, 0};
  Vec2 anchorMax{1, 1};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position;
  Vec2 size;
};

struct UiCanvasDesc {
  int sortingOrder = 0;
  bool overrideSorting = false;
};

struct UiScalerDesc {
  ui::CanvasScaler::Mode mode = ui::CanvasScaler::Mode::ScaleWithScreenSize;
  float scaleFactor = 1;
  Vec2 referenceResolution{960, 540};
  ui::CanvasScaler::Match match = ui::CanvasScaler::Match::WidthOrHeight;
  float matchWidthOrHeight = 0;
};

struct UiCanvasGroupDesc {
  float alpha = 1;
  bool interactable = true;
  bool blocksPointers = true;
  bool ignoreParentGroups = false;
};

struct UiImageDesc {
  Color color{1, 1, 1, 1};
  bool takesPointers = true;
  bool enabled = true;
  std::string picture;
};

struct UiTextDesc {
  std::string text;
  int size = 14;
  Color color{1, 1, 1, 1};
  ui::TextAnchor alignment = ui::TextAnchor::UpperLeft;
  bool upperCase = false;
  bool wrap = true;
  bool richText = true;
  float lineSpacing = 1;
  bool takesPointers = false;
};

struct UiSelectableDesc {
  bool interactable = true;
  ui::Transition transition = ui::Transition::ColorTint;
  ui::ColorBlock colors;
  bool tintChildren = false;
};

struct UiInputFieldDesc {
  UiSelectableDesc selectable;
  std::string textElement;
  std::string placeholder;
  int characterLimit = 0;
  std::string text;
};

struct UiSliderDesc {
  UiSelectableDesc selectable;
  float min = 0;
  float max = 1;
  float value = 0;
  bool wholeNumbers = false;
  ui::Slider::Direction direction = ui::Slider::Direction::LeftToRight;
  std::string fill;
  std::string handle;
};

struct UiToggleDesc {
  UiSelectableDesc selectable;
  bool isOn = false;
  std::string mark;
};

struct UiElementDesc {
  std::string name;
  bool active = true;
  int layer = 5;
  Vec2 scale{1, 1};
  UiRectDesc rect;
  std::optional<UiCanvasDesc> canvas;
  std::optional<UiScalerDesc> scaler;
  std::optional<UiCanvasGroupDesc> canvasGroup;
  bool rectMask = false;
  std::optional<UiImageDesc> image;
  std::optional<UiTextDesc> text;
  std::optional<UiSelectableDesc> button;
  std::optional<UiInputFieldDesc> inputField;
  std::optional<UiSliderDesc> slider;
  std::optional<UiToggleDesc> toggle;
  std::vector<UiElementDesc> children;
};

struct UiDocument {
  // The file it was read from, for problem lines.
  std::string source;
  std::vector<PaletteColor> palette;
  std::vector<UiElementDesc> elements;
};

// Elements nested deeper than this are reported and left out.
inline constexpr int kMaxUiDepth = 32;
// A template's copies at most, its first number's size at most, and the
// elements all the templates of one file may add (a template of templates
// grows fast).
inline constexpr int kMaxUiRepeat = 1000;
inline constexpr int kMaxUiRepeatFrom = 100000;
inline constexpr std::size_t kMaxUiCopies = 10000;

// Reads a UI file's text. `source` names the file in the problem lines.
// None when the file cannot be used at all (not JSON, or no "elements"
// list); `problems` then holds why.
std::optional<UiDocument> ParseUiFile(std::string_view text, std::string_view source,
                                      std::vector<std::string>& problems);

// How selectables are made: the game's menus use buttons, fields and
// toggles that tint all their children (ui/selectables.h), which the
// toolkit below them does not know. Left empty: the toolkit's own.
struct UiFactories {
  std::function<ui::Button&(Node&, bool tintChildren)> button;
  std::function<ui::InputField&(Node&, bool tintChildren)> inputField;
  std::function<ui::Toggle&(Node&, bool tintChildren)> toggle;
};

// Builds the document's elements, under `parent` or as scene roots, and
// returns the top nodes in order. A name that a selectable refers to and
// that is not below it is reported in `problems`.
std::vector<NodeRef> BuildUi(Scene& scene, const UiDocument& document, const UiFactories& factories,
                             std::vector<std::string>& problems, Node* parent = nullptr);

struct LoadedUi {
  // False when the file was missing or unusable: nothing was built.
  bool ok = false;
  std::vector<NodeRef> roots;
  std::vector<PaletteColor> palette;
};

// Reads the resource at `path` (without extension, "ui/game" for
// assets/ui/game.json) and builds it as scene roots. A missing or unusable
// file is one error line; every other problem is a warning line.
LoadedUi LoadUiFile(Scene& scene, const Resources& resources, Log& log, std::string_view path,
                    const UiFactories& factories = {});

}  // namespace kv
