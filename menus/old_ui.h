// Old-UI mode of the menu framework: scenes whose UI root is "GUI".
//
// An old-UI element says what it is in its name: the first word is its
// plain name, every later word a name code (ParseNameCodes):
//
//   B  or  B,zx,zy     a button; zx, zy widen or narrow its touch zone
//                      around the picture (1, 1 when left out)
//   S,dir,range        a scroll area, horizontal for dir "H", else vertical;
//                      it travels `range` screen widths (heights)
//   'picture'          the picture's name, when it is not the plain name
//   ax,ay              screen anchoring for the layout, each -1, 0 or 1:
//                      keep the distance from the left (bottom) edge, scale
//                      about the centre, keep the distance from the right
//                      (top) edge
//
// A code that is not well formed is reported and read as far as it goes (a
// button keeps the zone (1, 1), a scroll without its fields is no scroll);
// it never stops registration.
//
// The "GUI" root is a canvas whose canvas units are screen pixels (a
// constant-pixel-size scaler at factor 1). Every old-UI element is pinned at
// its parent's centre, so an element's place is the sum of its own and its
// ancestors' positions from the root's centre ("GUI position"). Positions
// are authored on a 960 x 640 reference and laid out for the screen when the
// tree is registered (layout_adaptation.cpp).
//
// One mechanism per file:
//   old_ui_codes.cpp        the name codes
//   old_ui_registry.cpp     the pre-pass, the Parents/Children/Buttons/
//                           Scrolls tables, Sho/Hid, lookups, visibility
//   old_ui_touches.cpp      CheckButtons' hit tests, highlight, press, drag
//   layout_adaptation.cpp   scale, anchoring, density and language
//                           pictures, a change of resolution
//
// Main thread only; owned by the framework (Menus), which it serves.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/sequence.h"

namespace kv {

class Menus;
struct CustomTouch;

namespace ui {
class Image;
class Text;
}  // namespace ui

// Special plain names of old-UI elements.
inline constexpr std::string_view kOldUiCamera = "-GUICamera";  // never registered
inline constexpr std::string_view kOldUiDark = "DARK";          // a full-screen dimmer
inline constexpr std::string_view kOldUiExit = "EXIT";          // a full-screen close area
inline constexpr std::string_view kOldUiFade = "Fade";          // the fade overlay

struct ScrollCode {
  bool horizontal = false;
  // How far it travels, in screen widths (heights).
  float range = 0;
};

struct AnchorCode {
  int x = 0;
  int y = 0;
};

// What one element's name says.
struct NameCodes {
  std::string plain;
  // The first code of each kind counts.
  std::optional<Vec2> button;  // its touch-zone factors
  std::optional<ScrollCode> scroll;
  std::optional<std::string> texture;
  std::optional<AnchorCode> anchor;
  // Codes that were not well formed, each a sentence for the log.
  std::vector<std::string> problems;
};

NameCodes ParseNameCodes(std::string_view fullName);

// A text's anchoring: the integers among its second word's comma fields (the
// first is ax, the last after it ay); none when there is no integer.
std::optional<AnchorCode> TextAnchorCode(std::string_view fullName);

// Where a picture of that name and the screen's suffix is looked for, in
// order: the language folder first (not for English), with the suffix and,
// for "@2x~ipad", with "@2x"; then the game's own pictures the same way.
std::vector<std::string> PicturePaths(std::string_view name, std::string_view suffix, std::string_view language);

// The old-UI pictures' folder below the assets.
inline constexpr std::string_view kOldUiPictures = "ui/pictures/";

class OldUi {
 public:
  // The framework's screen reference: positions are authored on a 960 x 640
  // canvas (480 and 320 from its centre) in landscape.
  static constexpr float kReferenceRight = 480;
  static constexpr float kReferenceTop = 320;
  // Scroll speed lost per second while a finger holds it still, and while
  // it coasts; below this it stops.
  static constexpr float kHoldBrake = 18;
  static constexpr float kCoastBrake = 4;
  static constexpr float kCoastStop = 0.02f;
  static constexpr std::size_t kMaxCandidates = 10;

  OldUi(Menus& menus, Node& gui);
  ~OldUi();

  // --- Registry (old_ui_registry.cpp) ----------------------------------

  // The first registration: the pre-pass, then the tree (elements go into
  // the framework's list of registered elements).
  void Register();
  // Both are true when an element of that name was found ("ALL" always).
  bool Sho(std::string_view name);
  // "ALL" switches off every container.
  bool Hid(std::string_view name);
  // The containers of that name and, inside them, every element that has
  // children (leaves keep their own flag).
  void ShoRec(std::string_view name);
  void HidRec(std::string_view name);
  bool MenuParentExists(std::string_view name) const;
  // One shown in the hierarchy first, else any of that name.
  ui::Image* GetTexture(std::string_view name) const;
  ui::Text* GetText(std::string_view name) const;
  Node* GetTransform(std::string_view name) const;
  // After every per-frame step: an image without a picture is not drawn.
  void UpdateVisibility();

  Node& Gui() const { return *gui_.Get(); }
  // Canvas units to world units: the root's horizontal scale.
  float GuiScale() const;
  const std::vector<NodeRef>& Parents() const { return parents_; }
  const std::vector<NodeRef>& Children() const { return children_; }
  const std::vector<NodeRef>& Buttons() const { return buttons_; }
  const std::vector<Vec2>& ButtonsTouchZones() const { return buttonsTouchZones_; }
  const std::vector<NodeRef>& Scrolls() const { return scrolls_; }
  const std::vector<bool>& ScrollsDirection() const { return scrollsDirection_; }
  // Per scroll: its start along its axis (world / GuiScale) and its range.
  const std::vector<Vec2>& ScrollsLimitArray() const { return scrollsLimitArray_; }
  bool FirstMenuInitialization() const { return firstMenuInitialization_; }

  // --- Touches (old_ui_touches.cpp) ------------------------------------

  // Old-UI side of CheckButtons, on the frame's captured touches.
  void CheckButtons(std::vector<CustomTouch>& touches);
  // Whether `position` (screen pixels) lies in the element's touch zone.
  bool CheckButtonTouch(const Node& target, Vec2 zone, Vec2 position) const;
  // Ends any highlight and scroll hold.
  void ReleaseButton();
  Node* HighlightedButton() const { return highlightedButton_.Get(); }
  Node* ActiveScroll() const { return activeScroll_.Get(); }
  float Inertia() const { return inertia_; }
  int TouchOnMenuButton() const { return touchOnMenuButton_; }
  int KeyboardDirtyTouch() const { return keyboardDirtyTouch_; }

  // The platform's text keyboard: whether it is open, and closing it (the
  // text entry fills both, menus/text_entry.h). A touch that closes it is
  // not a press.
  std::function<bool()> isPlatformKeyboardOpen;
  std::function<void()> closePlatformKeyboard;
  // Seam: the picture of the cross-promotion element "MORE" (the
  // cross-promotion list is not built yet; without it the picture is
  // looked for under the name MORE).
  std::function<std::string()> crossPromotionPicture;

  // --- Layout (layout_adaptation.cpp) -----------------------------------

  void ResizeTexture(Node& element);
  void ResizeText(Node& element);
  // Lays every menu out again for the screen as it is now.
  void ResolutionChanged();
  // Watches the screen size and sends "ResolutionChanged" to the
  // framework's node when it changes.
  Sequence DetectResolutionChanges();

 private:
  struct Record {
    Vec2 position;  // GUI position at the pre-pass, world / GuiScale
    Vec2 size;      // images: the layout size
    int fontSize = 0;
  };

  void PrePass(Node& parent);
  void Traverse(Node& parent);
  void ClearTables();
  void RegisterCodes(Node& element, const NameCodes& codes);
  std::shared_ptr<const kv::Image> LoadPicture(const std::string& name);
  void PictureFor(ui::Image& image, std::string name);

  int SortingOrder(const Node& element) const;
  void PressDown(const CustomTouch& touch);
  void Drag(const CustomTouch& touch);
  void Release(const CustomTouch& touch);
  Sequence ButtonPress(NodeRef button);
  Sequence ScrollInertia(NodeRef scroll);
  // Moves the held scroll along its axis by `amount` world units, kept
  // inside its limits.
  void MoveScroll(Node& scroll, float amount);

  Menus& menus_;
  NodeRef gui_;

  // Registry.
  std::vector<NodeRef> parents_;
  std::vector<NodeRef> children_;
  std::vector<NodeRef> buttons_;
  std::vector<Vec2> buttonsTouchZones_;
  std::vector<NodeRef> scrolls_;
  std::vector<bool> scrollsDirection_;
  std::vector<Vec2> scrollsLimitArray_;
  std::vector<NodeRef> images_;
  bool firstMenuInitialization_ = true;
  // The pre-pass records, by element: a layout that skips an element (the
  // fade overlay on a second layout) cannot shift the others' records.
  std::unordered_map<const Node*, Record> records_;
  std::unordered_map<std::string, std::shared_ptr<const kv::Image>> pictures_;

  // Touches.
  int touchOnMenuButton_ = -1;
  int keyboardDirtyTouch_ = -1;
  bool releasedTheButton_ = false;
  NodeRef highlightedButton_;
  Color highlightedButtonOriginalColor_;
  bool highlightedButtonOriginalEnabled_ = true;
  NodeRef highlightedText_;
  Color highlightedTextOriginalColor_;
  NodeRef activeScroll_;
  Vec2 activeScrollLimit_;
  bool currentScrollHorizontal_ = false;
  float inertia_ = 0;
};

}  // namespace kv
