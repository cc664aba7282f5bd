// Registration of the scene's UI tree, and showing, hiding and finding its
// elements by plain name.
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "storage/saver.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/old_ui.h"

namespace kv {

namespace {

// An element's plain name: the first word of its scene name.
std::string PlainName(const std::string& name) { return name.substr(0, name.find(' ')); }

// Depth-first, with a parent added before its children. The starting node itself is not added, and
// a destroyed child is skipped together with everything below it.
void CollectBelow(const Node& node, std::vector<NodeRef>& out) {
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    Node& child = node.Child(i);
    if (child.Destroyed()) continue;
    out.emplace_back(&child);
    CollectBelow(child, out);
  }
}

}  // namespace

// Climbs from the element to the top and puts each ancestor's plain name in front, so an element
// "EXIT 2" under "More" under "Canvas" gives "Canvas/More/EXIT".
std::string ElementPath(const Node& element) {
  std::string path = PlainName(element.Name());
  for (const Node* n = element.Parent(); n; n = n->Parent()) path = PlainName(n->Name()) + "/" + path;
  return path;
}

// Each repeat is paired with the first element of that name, not with the one before it: three
// elements named "Play" give two entries, both with the first one's path. References that no
// longer lead to an element are passed over.
std::vector<DuplicateName> FindDuplicateNames(const std::vector<NodeRef>& elements) {
  std::vector<DuplicateName> out;
  std::map<std::string, const Node*, std::less<>> first;
  for (const NodeRef& ref : elements) {
    const Node* element = ref.Get();
    if (!element) continue;
    std::string name = PlainName(element->Name());
    // These two names may occur any number of times without being listed. The test is on the plain
    // name, so "EXIT 2" is exempt as well.
    if (name == "DARK" || name == "EXIT") continue;
    // emplace leaves an existing entry alone, so the map keeps pointing at the first element and
    // `added` is false for every later one.
    auto [it, added] = first.emplace(name, element);
    if (!added) out.push_back({name, ElementPath(*it->second), ElementPath(*element)});
  }
  return out;
}

// Checks a tree without registering it. The root is not among the elements compared, though its
// name still begins the paths.
std::vector<DuplicateName> FindDuplicateNames(const Node& root) {
  std::vector<NodeRef> elements;
  CollectBelow(root, elements);
  return FindDuplicateNames(elements);
}

void Menus::InitializeTouch() {
  touches_.clear();
  activeButtonsLastFrame_.reset();
  touchChanged_.clear();
}

// The order matters: the language resource is loaded before the traversal, which replaces the
// quoted keys in the texts, and the element list must be complete before its states and names are
// recorded.
void Menus::InitializeMenus() {
  loc_.LoadResource();
  // The safe area is the whole screen (see FitRootParentsToSafeArea).
  LocalizeMaterials();
  menusObjects_.clear();
  rootParents_.clear();
  if (mode_ == UiMode::Old) {
    RegisterOldUi();
  } else if (Node* root = newUi_.Get()) {
    TraverseMenuHierarchy(*root);
  }

  ReportDuplicateNames();
  originalState_.clear();
  originalMenuNames_.clear();
  // Entry i of both lists belongs to menusObjects_[i]. An element that is gone therefore still
  // gets an entry, false and an empty name; without it RestartMenus would give later elements the
  // wrong state.
  for (const NodeRef& ref : menusObjects_) {
    Node* element = ref.Get();
    originalState_.push_back(element && element->ActiveSelf());
    // The full name has to be saved before SetName cuts it: "Play big" is stored here, and the
    // element is called "Play" from then on.
    originalMenuNames_.push_back(element ? element->Name() : std::string());
    if (element) element->SetName(PlainName(element->Name()));
  }

  ToggleMusic(saver_.GetBoolean("MuteMusic"));
  ToggleSounds(saver_.GetBoolean("MuteSounds"));
}

// Looked up by plain name, the second of two elements of one name is never
// found, and whatever drives it silently drives the first: each pair is a
// warning line, an error in a development build.
void Menus::ReportDuplicateNames() {
  const LogLevel level = GetEngine().Development() ? LogLevel::Error : LogLevel::Warning;
  for (const DuplicateName& d : FindDuplicateNames(menusObjects_)) {
    GetLog().Write(level, "UI: two elements are named \"" + d.name + "\": " + d.first + " and " + d.second +
                              "; a look-up by that name finds only the first");
  }
}

// Silent outside a development build. The caller in `by` is not part of the key, so a name missed
// first by Sho and then by Hid is reported for Sho alone.
void Menus::ReportMissingElement(std::string_view name, std::string_view by) {
  if (!GetEngine().Development() || reportedMissing_.contains(name)) return;
  reportedMissing_.emplace(name);
  GetLog().Warning("UI: no element named \"" + std::string(name) + "\" (" + std::string(by) +
                   "); reported once");
}

// Shares reportedMissing_ with ReportMissingElement, but under the key "name/part". A missing
// element and each of its missing parts are thus reported separately, once each.
void Menus::ReportMissingPart(std::string_view name, std::string_view part, std::string_view by) {
  std::string key = std::string(name) + "/" + std::string(part);
  if (!GetEngine().Development() || reportedMissing_.contains(key)) return;
  reportedMissing_.emplace(std::move(key));
  GetLog().Warning("UI: the element \"" + std::string(name) + "\" has no " + std::string(part) + " (" +
                   std::string(by) + "); reported once");
}

void Menus::TraverseMenuHierarchy(Node& parent) {
  // True only in the outermost call, so rootParents_ receives the direct children of the root and
  // nothing deeper.
  const bool mainCanvas = &parent == newUi_.Get();
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    Node& child = parent.Child(i);
    if (child.Destroyed()) continue;
    if (mainCanvas) rootParents_.emplace_back(&child);
    HookSelectables(child);
    if (auto* text = child.Get<ui::Text>()) text->SetContent(loc_.ReplaceQuotedKeys(text->Content()));
    // Elements are renamed only after the traversal, so both names are cut to their first word
    // here. The hook runs before the descent into this child, so whatever it adds below the child
    // is registered too.
    if (PlainName(child.Name()) == "MoreButtons" && PlainName(parent.Name()) == "More" &&
        hooks_.initializeCrossPromotion) {
      hooks_.initializeCrossPromotion(*this, child);
    }
    // A parent gets its place in the list before its children, and RestartMenus restores states in
    // that same order.
    menusObjects_.emplace_back(&child);
    TraverseMenuHierarchy(child);
  }
}

// The toolkit's own events reach the game as named messages carrying the
// element's name at the time of the event (its plain name once registered).
void Menus::HookSelectables(Node& element) {
  // The listeners hold the reference and resolve it at each event, so an element that is gone by
  // then sends nothing.
  NodeRef ref(&element);
  if (auto* button = element.Get<ui::Button>()) {
    button->Clicked().AddListener(Guarded([this, ref] {
      if (Node* n = ref.Get()) ButtonWasPressedBroadcast(n->Name());
    }));
  }
  if (auto* field = element.Get<ui::InputField>()) {
    // The new text is dropped and only the element's name is passed on, whereas the slider below
    // sends its value along.
    field->ValueChanged().AddListener(Guarded([this, ref](const std::string&) {
      if (Node* n = ref.Get()) InputFieldChangedBroadcast(n->Name());
    }));
  }
  if (auto* slider = element.Get<ui::Slider>()) {
    slider->ValueChanged().AddListener(Guarded([this, ref](float value) {
      if (Node* n = ref.Get()) SliderChangedBroadcast(n->Name(), value);
    }));
  }
}

Node* Menus::FindActiveOrInactive(const Node* root, std::string_view name) {
  return root ? root->Find(name) : nullptr;
}

void Menus::Sho(std::string_view menuName) { SetShown(menuName, true); }

void Menus::Hid(std::string_view menuName) { SetShown(menuName, false); }

// The old UI, when there is one, decides alone and the new tree is not searched. A name that is
// not found changes nothing and goes to ReportMissingElement.
void Menus::SetShown(std::string_view menuName, bool shown) {
  bool found = false;
  if (oldUi_) {
    found = shown ? oldUi_->Sho(menuName) : oldUi_->Hid(menuName);
  } else if (Node* element = FindActiveOrInactive(newUi_.Get(), menuName)) {
    element->SetActive(shown);
    found = true;
  }
  if (!found) ReportMissingElement(menuName, shown ? "Sho" : "Hid");
}

void Menus::ShoRec(std::string_view menuName) {
  if (oldUi_) return oldUi_->ShoRec(menuName);
  GetLog().Error("ShoRec() not supported in new UI");
}

void Menus::HidRec(std::string_view menuName) {
  if (oldUi_) return oldUi_->HidRec(menuName);
  GetLog().Error("HidRec() not supported in New UI");
}

bool Menus::MenuParentExists(std::string_view name) const {
  if (oldUi_) return oldUi_->MenuParentExists(name);
  Node* root = newUi_.Get();
  return root && root->FindChild(name);
}

// Only the elements listed in rootParents_ are switched off; this loop does not set the state of
// anything below them.
void Menus::HideRootParents() {
  for (const NodeRef& ref : rootParents_) {
    if (Node* element = ref.Get()) element->SetActive(false);
  }
}

// Puts back the active states recorded by InitializeMenus, matched by index, so menusObjects_ must
// not change length or order in between. Names stay plain.
void Menus::RestartMenus() {
  std::string last;
  for (std::size_t i = 0; i < menusObjects_.size(); ++i) {
    Node* element = menusObjects_[i].Get();
    if (!element) {
      // A lost element has no name left to print, so the last living one before it serves as a
      // landmark. It is empty if none came before, and the elements after the gap are still
      // restored.
      GetLog().Error("Missing menu item. Last one was: " + last);
      continue;
    }
    element->SetActive(originalState_[i]);
    last = element->Name();
  }
}

// Finding an element's picture, text or node by name is how old-UI code
// reaches its elements; new-UI code holds its elements itself.
void Menus::GetUnsupported(std::string_view operation, std::string_view menuName) {
  if (mode_ == UiMode::Old) {
    OldUiNotBuilt(operation);
  } else {
    GetLog().Error("Get() isn't supported by our new UI");
  }
  GetLog().Info(std::string(menuName) + " not found");
}

// Null when there is no old UI, after logging, so callers have to check the result. GetText and
// GetTransform work the same way.
ui::Image* Menus::GetTexture(std::string_view menuName) {
  if (oldUi_) return oldUi_->GetTexture(menuName);
  GetUnsupported("GetTexture", menuName);
  return nullptr;
}

ui::Text* Menus::GetText(std::string_view menuName) {
  if (oldUi_) return oldUi_->GetText(menuName);
  GetUnsupported("GetText", menuName);
  return nullptr;
}

Node* Menus::GetTransform(std::string_view menuName) {
  if (oldUi_) return oldUi_->GetTransform(menuName);
  GetUnsupported("GetTransform", menuName);
  return nullptr;
}

}  // namespace kv
