// Old-UI registration: the pre-pass that remembers where every picture and
// text was authored, the tables of containers, pictures and texts, buttons
// and scroll areas, and showing, hiding and finding elements by name.
#include <string>

#include "engine/log.h"
#include "engine/ui.h"
#include "menus/menus.h"
#include "menus/old_ui.h"
#include "menus/old_ui_space.h"

namespace kv {

OldUi::OldUi(Menus& menus, Node& gui) : menus_(menus), gui_(&gui) {}

OldUi::~OldUi() = default;

// A missing root or a zero scale counts as 1, because callers such as MoveScroll divide by the
// result.
float OldUi::GuiScale() const {
  Node* gui = gui_.Get();
  float g = gui ? gui->LocalScale().x : 1;
  return g != 0 ? g : 1;
}

void OldUi::Register() {
  records_.clear();
  ClearTables();
  // The pre-pass must finish before Traverse lays anything out. A GUI position sums the positions
  // of all ancestors, so a parent moved first would falsify the records of what it holds.
  PrePass(Gui());
  Traverse(Gui());
  // Cleared only after the walk, since Traverse reads it to decide on warnings, the fade overlay
  // and the framework's element list.
  firstMenuInitialization_ = false;
}

// The button lists and the scroll lists are matched by index, so they must be emptied together.
void OldUi::ClearTables() {
  parents_.clear();
  children_.clear();
  buttons_.clear();
  buttonsTouchZones_.clear();
  scrolls_.clear();
  scrollsDirection_.clear();
  scrollsLimitArray_.clear();
}

// The full-screen dimmer and close area are sized to the screen, not laid
// out from a record, so neither they nor what they hold get one; what they
// hold keeps its authored place.
void OldUi::PrePass(Node& parent) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    Node& child = parent.Child(i);
    if (child.Destroyed()) continue;
    const std::string plain = ParseNameCodes(child.Name()).plain;
    if (plain == kOldUiCamera || plain == kOldUiDark || plain == kOldUiExit) continue;
    if (child.Get<ui::Image>()) {
      // Keyed by the node, not by visiting order. An image without a RectTransform keeps a zero
      // size.
      Record& r = records_[&child];
      r.position = GuiPosition(child, Gui());
      if (auto* rect = child.Get<ui::RectTransform>()) r.size = rect->SizeDelta();
    } else if (auto* text = child.Get<ui::Text>()) {
      Record& r = records_[&child];
      r.position = GuiPosition(child, Gui());
      r.fontSize = text->FontSize();
    }
    // Containers get no record themselves, but the pictures and texts below them do.
    PrePass(child);
  }
}

// Sorts each element by component: images and texts go into `children_`, everything else into
// `parents_`. Unlike the pre-pass it does enter the dimmer and the close area. Only images have
// their button and scroll codes registered, so such a code on a text or a container has no effect
// here.
void OldUi::Traverse(Node& parent) {
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    Node& child = parent.Child(i);
    if (child.Destroyed()) continue;
    NameCodes codes = ParseNameCodes(child.Name());
    if (codes.plain == kOldUiCamera) continue;
    if (firstMenuInitialization_) {
      // Later passes would only repeat the same warnings.
      for (const std::string& problem : codes.problems) {
        menus_.GetLog().Warning("The menu element \"" + child.Name() + "\": " + problem);
      }
    }
    if (child.Get<ui::Image>()) {
      // After the first pass the overlay is neither laid out nor listed again, and the `continue`
      // leaves out its whole subtree as well.
      if (!firstMenuInitialization_ && codes.plain == kOldUiFade) continue;
      // Resizing comes before RegisterCodes, which reads the element's position as the start of
      // its scroll range.
      ResizeTexture(child);
      children_.emplace_back(&child);
      RegisterCodes(child, codes);
    } else if (child.Get<ui::Text>()) {
      ResizeText(child);
      children_.emplace_back(&child);
    } else {
      parents_.emplace_back(&child);
    }
    if (firstMenuInitialization_) menus_.menusObjects_.emplace_back(&child);
    Traverse(child);
  }
}

void OldUi::RegisterCodes(Node& element, const NameCodes& codes) {
  if (codes.button) {
    buttons_.emplace_back(&element);
    buttonsTouchZones_.push_back(*codes.button);
    // A button's label and icons are found by name like the pictures.
    for (std::size_t i = 0; i < element.ChildCount(); ++i) {
      // Traverse goes on into these children and adds the pictures and texts again, so `children_`
      // can hold a node twice. Lookups stop at the first match. A child that is a plain container
      // ends up in both `children_` and `parents_`.
      if (!element.Child(i).Destroyed()) children_.emplace_back(&element.Child(i));
    }
  }
  if (codes.scroll) {
    scrolls_.emplace_back(&element);
    scrollsDirection_.push_back(codes.scroll->horizontal);
    // The limit's x holds the start along the scroll's own axis and its y the range in screens: a
    // horizontal area at (40, 10) with range 2 stores (40, 2). MoveScroll turns the range into
    // pixels with the current screen size.
    Vec2 at = GuiPosition(element, Gui());
    scrollsLimitArray_.push_back({codes.scroll->horizontal ? at.x : at.y, codes.scroll->range});
  }
}

namespace {

Node* FirstNamed(const std::vector<NodeRef>& list, std::string_view name) {
  for (const NodeRef& ref : list) {
    if (Node* n = ref.Get(); n && n->Name() == name) return n;
  }
  return nullptr;
}

// One shown in the hierarchy first, else any, that has the component.
template <class T>
Node* FindChildElement(const std::vector<NodeRef>& list, std::string_view name) {
  // Names may repeat across menus. The first round accepts only elements shown in the hierarchy;
  // the second takes any, so a hidden one is found when no shown one matches.
  for (bool shownOnly : {true, false}) {
    for (const NodeRef& ref : list) {
      Node* n = ref.Get();
      if (!n || n->Name() != name || (shownOnly && !n->ActiveInHierarchy())) continue;
      if constexpr (!std::is_same_v<T, Node>) {
        if (!n->Get<T>()) continue;
      }
      return n;
    }
  }
  return nullptr;
}

// Leaves the element itself to the caller. Childless nodes keep their flag, so an icon hidden on
// its own stays hidden when its menu is shown again.
void SetActiveRec(Node& element, bool active) {
  for (std::size_t i = 0; i < element.ChildCount(); ++i) {
    Node& child = element.Child(i);
    if (child.Destroyed()) continue;
    if (child.ChildCount() > 0) child.SetActive(active);
    SetActiveRec(child, active);
  }
}

}  // namespace

// A container and a picture or text may share a name; the first of each is switched. The result
// tells whether one was found, not whether it is now visible, since a hidden ancestor still hides
// it.
bool OldUi::Sho(std::string_view name) {
  Node* parent = FirstNamed(parents_, name);
  Node* child = FirstNamed(children_, name);
  if (parent) parent->SetActive(true);
  if (child) child->SetActive(true);
  return parent || child;
}

bool OldUi::Hid(std::string_view name) {
  if (name == "ALL") {
    // Pictures and texts keep their own flags and vanish with the containers above them, so
    // showing a container again brings back its earlier state.
    for (const NodeRef& ref : parents_) {
      if (Node* n = ref.Get()) n->SetActive(false);
    }
    return true;
  }
  Node* parent = FirstNamed(parents_, name);
  Node* child = FirstNamed(children_, name);
  if (parent) parent->SetActive(false);
  if (child) child->SetActive(false);
  return parent || child;
}

// Unlike Sho, this switches every container of that name, not just the first, and does not look in
// `children_`.
void OldUi::ShoRec(std::string_view name) {
  for (const NodeRef& ref : parents_) {
    Node* n = ref.Get();
    if (!n || n->Name() != name) continue;
    n->SetActive(true);
    SetActiveRec(*n, true);
  }
}

void OldUi::HidRec(std::string_view name) {
  for (const NodeRef& ref : parents_) {
    Node* n = ref.Get();
    if (!n || n->Name() != name) continue;
    n->SetActive(false);
    SetActiveRec(*n, false);
  }
}

bool OldUi::MenuParentExists(std::string_view name) const { return FirstNamed(parents_, name) != nullptr; }

ui::Image* OldUi::GetTexture(std::string_view name) const {
  if (Node* n = FindChildElement<ui::Image>(children_, name)) return n->Get<ui::Image>();
  menus_.GetLog().Info(std::string(name) + " not found");
  return nullptr;
}

ui::Text* OldUi::GetText(std::string_view name) const {
  if (Node* n = FindChildElement<ui::Text>(children_, name)) return n->Get<ui::Text>();
  menus_.GetLog().Info(std::string(name) + " not found");
  return nullptr;
}

Node* OldUi::GetTransform(std::string_view name) const {
  if (Node* n = FindChildElement<Node>(children_, name)) return n;
  // Pictures and texts win over containers of the same name. Among containers the first is taken,
  // shown or not.
  if (Node* n = FirstNamed(parents_, name)) return n;
  menus_.GetLog().Info(std::string(name) + " not found");
  return nullptr;
}

// A picture's canvas draws it; an image without a canvas of its own is
// switched itself. Without a picture there is nothing to draw.
void OldUi::UpdateVisibility() {
  // The flag is set both ways on each call, so an element reappears once it has a picture, and an
  // enabled flag set elsewhere on these images is overwritten.
  for (const NodeRef& ref : images_) {
    Node* n = ref.Get();
    auto* image = n ? n->Get<ui::Image>() : nullptr;
    if (!image) continue;
    const bool hasPicture = image->Texture() != nullptr;
    if (auto* canvas = n->Get<ui::Canvas>()) {
      canvas->SetEnabled(hasPicture);
    } else {
      image->SetEnabled(hasPicture);
    }
  }
}

}  // namespace kv
