// Registration of the scene's UI tree, and showing, hiding and finding its
// elements by plain name.
#include <string>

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

}  // namespace

void Menus::InitializeTouch() {
  touches_.clear();
  activeButtonsLastFrame_.reset();
  touchChanged_.clear();
}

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

  originalState_.clear();
  originalMenuNames_.clear();
  for (const NodeRef& ref : menusObjects_) {
    Node* element = ref.Get();
    originalState_.push_back(element && element->ActiveSelf());
    originalMenuNames_.push_back(element ? element->Name() : std::string());
    if (element) element->SetName(PlainName(element->Name()));
  }

  ToggleMusic(saver_.GetBoolean("MuteMusic"));
  ToggleSounds(saver_.GetBoolean("MuteSounds"));
}

void Menus::TraverseMenuHierarchy(Node& parent) {
  const bool mainCanvas = &parent == newUi_.Get();
  for (std::size_t i = 0; i < parent.ChildCount(); ++i) {
    Node& child = parent.Child(i);
    if (child.Destroyed()) continue;
    if (mainCanvas) rootParents_.emplace_back(&child);
    HookSelectables(child);
    if (auto* text = child.Get<ui::Text>()) text->SetContent(loc_.ReplaceQuotedKeys(text->Content()));
    if (PlainName(child.Name()) == "MoreButtons" && PlainName(parent.Name()) == "More" &&
        hooks_.initializeCrossPromotion) {
      hooks_.initializeCrossPromotion(*this, child);
    }
    menusObjects_.emplace_back(&child);
    TraverseMenuHierarchy(child);
  }
}

// The toolkit's own events reach the game as named messages carrying the
// element's name at the time of the event (its plain name once registered).
void Menus::HookSelectables(Node& element) {
  NodeRef ref(&element);
  if (auto* button = element.Get<ui::Button>()) {
    button->Clicked().AddListener(Guarded([this, ref] {
      if (Node* n = ref.Get()) ButtonWasPressedBroadcast(n->Name());
    }));
  }
  if (auto* field = element.Get<ui::InputField>()) {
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

void Menus::Sho(std::string_view menuName) {
  if (oldUi_) return oldUi_->Sho(menuName);
  if (Node* element = FindActiveOrInactive(newUi_.Get(), menuName)) element->SetActive(true);
}

void Menus::Hid(std::string_view menuName) {
  if (oldUi_) return oldUi_->Hid(menuName);
  if (Node* element = FindActiveOrInactive(newUi_.Get(), menuName)) element->SetActive(false);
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

void Menus::HideRootParents() {
  for (const NodeRef& ref : rootParents_) {
    if (Node* element = ref.Get()) element->SetActive(false);
  }
}

void Menus::RestartMenus() {
  std::string last;
  for (std::size_t i = 0; i < menusObjects_.size(); ++i) {
    Node* element = menusObjects_[i].Get();
    if (!element) {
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
