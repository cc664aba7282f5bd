// The loading overlay: a pulsing text while the game waits for the server
// or for an opponent, with or without a dimming backdrop and a way out.
//
// The scene supplies it as the top-level element "Loading" below "UI": its
// image is the backdrop; its children are the texts "LoadingText" and
// "LoadingMatchText" and the full-screen close area "EXIT", a button. A
// press of "EXIT" is broadcast like any button (so routines waiting behind
// the overlay see SelectedButton "EXIT" and give up) and closes the overlay.
#include <cmath>

#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "menus/utf8.h"

namespace kv {

namespace {

template <class T>
T* Part(const NodeRef& ref) {
  Node* n = ref.Get();
  return n ? n->Get<T>() : nullptr;
}

}  // namespace

void Menus::InitializeLoading() {
  if (!MenuParentExists(names::kLoading)) return;
  Node* loading = newUi_->FindChild(names::kLoading);
  loadingMenu_ = loading;
  loadingText_ = loading->Find(names::kLoadingText);
  loadingMatchText_ = loading->Find(names::kLoadingMatchText);
  Node* exit = loading->FindChild(names::kExit);
  // Without its own close area the overlay's own button is the way out.
  loadingExit_ = exit && exit->Get<ui::Button>() ? exit : loading;
  if (auto* button = Part<ui::Button>(loadingExit_)) {
    // After the registry's own listener, which broadcasts the press.
    button->Clicked().AddListener(Guarded([this] {
      if (Node* overlay = loadingMenu_.Get()) overlay->SetActive(false);
    }));
  }
}

void Menus::Loading(std::string_view text) { ShowLoading(text, false, false); }

void Menus::LoadingDark(std::string_view text) { ShowLoading(text, false, true); }

void Menus::LoadingExit(std::string_view text) { ShowLoading(text, true, true); }

// A second line under the first, both upper-cased.
void Menus::LoadingExit(std::string_view text, std::string_view matchText) {
  ShowLoading(text, true, true);
  if (auto* t = Part<ui::Text>(loadingMatchText_)) t->SetContent(ToUpper(matchText));
}

void Menus::LoadingMatchTextSet(std::string_view text) {
  if (auto* t = Part<ui::Text>(loadingMatchText_)) t->SetContent(std::string(text));
}

void Menus::ShowLoading(std::string_view text, bool closable, bool backdrop) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Loading");
  if (!loadingMenu_) return;
  if (auto* button = Part<ui::Button>(loadingExit_)) button->SetInteractable(closable);
  if (auto* image = Part<ui::Image>(loadingMenu_)) image->SetEnabled(backdrop);
  if (auto* t = Part<ui::Text>(loadingText_)) t->SetContent(ToUpper(text));
  if (auto* t = Part<ui::Text>(loadingMatchText_)) t->SetContent("");
  Start("CycleWheel", CycleWheel());
}

Sequence Menus::CycleWheel() {
  if (Node* overlay = loadingMenu_.Get()) overlay->SetActive(true);
  float counter = 0;
  while (loadingMenu_ && loadingMenu_->ActiveInHierarchy()) {
    counter += DeltaTime() * 4;
    const float a = std::sin(counter) * 0.25f + 0.5f;
    const Color pulse{a, a, a, 1};
    if (auto* t = Part<ui::Text>(loadingText_)) t->SetColor(pulse);
    if (auto* t = Part<ui::Text>(loadingMatchText_)) t->SetColor(pulse);
    co_await NextFrame();
  }
}

}  // namespace kv
