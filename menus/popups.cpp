// The popup: a message that closes on a tap (single popup), or a question
// with two buttons that calls its caller back with the answer.
//
// The scene supplies it, below the root "UI":
//   Popup                              the popup; its button is the tap-anywhere area
//     PopupImage/PopupHeadText         the heading (optional)
//     PopupImage/PopupText             the message
//     PopupButtons/PopupTwo1           first button, with PopupButton1Text and
//                                      the picture PopupButtonIcon
//     PopupButtons/PopupTwo2           second button, with PopupButton2Text
#include <initializer_list>
#include <optional>
#include <utility>

#include "engine/engine.h"
#include "engine/events.h"
#include "storage/saver.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "menus/loc.h"
#include "menus/element_names.h"
#include "menus/menus.h"
#include "menus/utf8.h"

namespace kv {

namespace {

// The element at a path of direct children (PopupButtons, PopupTwo1).
Node* AtPath(Node* from, std::initializer_list<std::string_view> path) {
  for (std::string_view name : path) {
    if (!from) break;
    from = from->FindChild(name);
  }
  return from;
}

template <class T>
T* Part(const NodeRef& ref) {
  Node* n = ref.Get();
  return n ? n->Get<T>() : nullptr;
}

void SetText(const NodeRef& ref, std::string_view text) {
  if (auto* t = Part<ui::Text>(ref)) t->SetContent(std::string(text));
}

void SetActive(const NodeRef& ref, bool on) {
  if (Node* n = ref.Get()) n->SetActive(on);
}

}  // namespace

void Menus::InitializePopup() {
  using namespace names;
  Node* popup = FindActiveOrInactive(newUi_.Get(), kPopup);
  if (!popup) return;
  popupMenu_ = popup;
  popupButton1_ = AtPath(popup, {kPopupButtons, kPopupButton1});
  popupButton2_ = AtPath(popup, {kPopupButtons, kPopupButton2});
  popupButton1Text_ = AtPath(popup, {kPopupButtons, kPopupButton1, kPopupButton1Text});
  popupButton2Text_ = AtPath(popup, {kPopupButtons, kPopupButton2, kPopupButton2Text});
  popupButtonIcon_ = AtPath(popup, {kPopupButtons, kPopupButton1, kPopupButtonIcon});
  popupText_ = AtPath(popup, {kPopupImage, kPopupText});
  popupHeadText_ = AtPath(popup, {kPopupImage, kPopupHeadText});
  if (auto* yes = Part<ui::Image>(popupButton1_)) popupYesColor_ = yes->GetColor();
  if (auto* no = Part<ui::Image>(popupButton2_)) popupNoColor_ = no->GetColor();
}

// --- The overloads ---------------------------------------------------------

void Menus::Popup(std::string_view text) { SinglePopup("", text, [] {}, 0); }
void Menus::Popup(std::string_view head, std::string_view text, PopupAction callback, float delay) {
  SinglePopup(head, text, std::move(callback), delay);
}
void Menus::Popup(std::string_view text, PopupAction callback) { SinglePopup("", text, std::move(callback), 0); }
void Menus::Popup(std::string_view head, std::string_view text) { SinglePopup(head, text, [] {}, 0); }
void Menus::Popup(std::string_view text, float delay) { SinglePopup("", text, [] {}, delay); }
void Menus::Popup(std::string_view text, PopupAction callback, float delay) {
  SinglePopup("", text, std::move(callback), delay);
}
void Menus::Popup(std::string_view head, std::string_view text, float delay) { SinglePopup(head, text, [] {}, delay); }

void Menus::Popup(std::string_view text, PopupAnswer callback) {
  TwoButtonPopup("", text, loc_.L("Yes"), loc_.L("No"), nullptr, std::move(callback), 0);
}
void Menus::Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
                  PopupAnswer callback, float delay) {
  TwoButtonPopup(head, text, button0, button1, nullptr, std::move(callback), delay);
}
void Menus::Popup(std::string_view text, PopupAnswer callback, float delay) {
  TwoButtonPopup("", text, loc_.L("Yes"), loc_.L("No"), nullptr, std::move(callback), delay);
}
void Menus::Popup(std::string_view head, std::string_view text, PopupAnswer callback) {
  TwoButtonPopup(head, text, loc_.L("Yes"), loc_.L("No"), nullptr, std::move(callback), 0);
}
void Menus::Popup(std::string_view head, std::string_view text, PopupAnswer callback, float delay) {
  TwoButtonPopup(head, text, loc_.L("Yes"), loc_.L("No"), nullptr, std::move(callback), delay);
}
void Menus::Popup(std::string_view text, std::string_view button0, std::string_view button1, PopupAnswer callback) {
  TwoButtonPopup("", text, button0, button1, nullptr, std::move(callback), 0);
}
void Menus::Popup(std::string_view text, std::string_view button0, std::string_view button1, PopupAnswer callback,
                  float delay) {
  TwoButtonPopup("", text, button0, button1, nullptr, std::move(callback), delay);
}
void Menus::Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
                  PopupAnswer callback) {
  TwoButtonPopup(head, text, button0, button1, nullptr, std::move(callback), 0);
}
void Menus::Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
                  std::shared_ptr<const Image> image, PopupAnswer callback, float delay) {
  TwoButtonPopup(head, text, button0, button1, std::move(image), std::move(callback), delay);
}
void Menus::Popup(std::string_view head, std::string_view text, std::string_view button0, std::string_view button1,
                  std::shared_ptr<const Image> image, PopupAnswer callback) {
  TwoButtonPopup(head, text, button0, button1, std::move(image), std::move(callback), 0);
}

void Menus::WarningPopup(std::string_view text, std::string_view ends, std::string_view keeps,
                         PopupAnswer callback) {
  TwoButtonPopup("", text, ends, keeps, nullptr, std::move(callback), 0, true);
}

std::pair<Color, Color> Menus::PopupButtonColors() const {
  auto* first = Part<ui::Image>(popupButton1_);
  auto* second = Part<ui::Image>(popupButton2_);
  return {first ? first->GetColor() : Color{}, second ? second->GetColor() : Color{}};
}

// --- The two cores -----------------------------------------------------------

void Menus::SinglePopup(std::string_view head, std::string_view text, PopupAction callback, float delay) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Popup");
  Node* popup = popupMenu_.Get();
  if (!popup) return;
  SetActive(popupButtonIcon_, false);
  if (auto* exit = popup->Get<ui::Button>()) {
    exit->Clicked().RemoveAllListeners();
    if (callback) {
      exit->Clicked().AddListener(Guarded([this, callback = std::move(callback)] {
        SetActive(popupMenu_, false);
        callback();
      }));
    }
  }
  popup->SetActive(true);
  SetActive(popupButton1_, false);
  SetActive(popupButton2_, false);
  Stop("PopupExitDelaySingle");
  Start("PopupExitDelaySingle", PopupExitDelay(false, GetEngine().Development() ? 0 : delay));
  SetPopupTexts(head, text);
}

void Menus::TwoButtonPopup(std::string_view head, std::string_view text, std::string_view button0,
                           std::string_view button1, std::shared_ptr<const Image> image, PopupAnswer callback,
                           float delay, bool firstEnds) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Popup");
  Node* popup = popupMenu_.Get();
  if (!popup) return;
  if (auto* icon = Part<ui::Image>(popupButtonIcon_); icon && image) icon->SetTexture(std::move(image));
  SetActive(popupButtonIcon_, image != nullptr);
  // Every question sets both colours, so a warning never leaves its
  // colours to the next popup.
  if (auto* first = Part<ui::Image>(popupButton1_)) first->SetColor(firstEnds ? popupNoColor_ : popupYesColor_);
  if (auto* second = Part<ui::Image>(popupButton2_)) second->SetColor(firstEnds ? popupYesColor_ : popupNoColor_);

  for (const auto& [ref, answer] : {std::pair{popupButton1_, true}, std::pair{popupButton2_, false}}) {
    auto* button = Part<ui::Button>(ref);
    if (!button) continue;
    button->Clicked().RemoveAllListeners();
    if (!callback) continue;
    button->Clicked().AddListener(Guarded([this, ref = ref, answer = answer, callback] {
      SetActive(popupMenu_, false);
      if (Node* n = ref.Get()) ButtonWasPressedBroadcast(n->Name());
      callback(answer);
    }));
  }

  popup->SetActive(true);
  // Only the buttons answer; a tap beside them does nothing.
  if (auto* exit = popup->Get<ui::Button>()) exit->SetInteractable(false);
  Stop("PopupExitDelaySingle");
  SetActive(popupButton1_, true);
  SetActive(popupButton2_, true);
  SetText(popupButton1Text_, ToUpper(button0));
  SetText(popupButton2Text_, ToUpper(button1));
  if (delay > 0) {
    Stop("PopupExitDelayMulti");
    Start("PopupExitDelayMulti", PopupExitDelay(true, delay));
  }
  SetPopupTexts(head, text);
}

// With no heading element the heading leads the message: "Sorry!. Your team…".
void Menus::SetPopupTexts(std::string_view head, std::string_view text) {
  if (popupHeadText_) {
    SetText(popupHeadText_, head);
    SetText(popupText_, text);
  } else if (!head.empty()) {
    SetText(popupText_, std::string(head) + ". " + std::string(text));
  } else {
    SetText(popupText_, text);
  }
}

// Keeps the tap area (or both buttons) from answering for `delay` seconds,
// and at least until the next frame, so the tap that opened the popup never
// closes it.
Sequence Menus::PopupExitDelay(bool both, float delay) {
  std::vector<NodeRef> targets;
  if (both) {
    targets = {popupButton1_, popupButton2_};
  } else {
    targets = {popupMenu_};
  }
  for (const NodeRef& t : targets) {
    if (auto* b = Part<ui::Button>(t)) b->SetInteractable(false);
  }
  co_await Seconds(delay);
  for (const NodeRef& t : targets) {
    if (auto* b = Part<ui::Button>(t)) b->SetInteractable(true);
  }
}

// --- The save store's trouble --------------------------------------------------

// After the frame's updates, so a save made by any of them (the menus
// coming back) is told in the frame it failed, over what that frame showed.
// The store keeps the problem until the popup is free and no match is being
// played (a popup over a match takes the kicker's touches); the log line
// was written when it happened.
void Menus::ReportSaveProblem() {
  Node* popup = popupMenu_.Get();
  if (mode_ != UiMode::New || !popup || popup->ActiveSelf()) return;
  if (saveProblemWait_ && saveProblemWait_()) return;
  std::optional<SaveProblem> problem = saver_.TakeProblemToReport();
  if (!problem) return;
  // loc-keys: "SaveProblemHead" "SaveFailed" "SaveUnreadable"
  std::string key = problem->unreadable ? "SaveUnreadable" : "SaveFailed";
  SinglePopup(loc_.L("SaveProblemHead"), loc_.L(key, problem->reason), [] {}, 0);
  GetEngine().GetEvents().Emit({{"event", "popup"}, {"name", key}, {"reason", problem->reason}});
}

// --- Old-UI popups -------------------------------------------------------------

void Menus::Popup1(std::string_view, std::string_view, std::string_view, std::string_view) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Popup1");
  GetLog().Error("Popup1() not supported in new UI system");
}

void Menus::Popup2(std::string_view, std::string_view, std::string_view) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Popup2");
  GetLog().Error("Popup2() not supported in new UI system");
}

void Menus::Popup2(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("Popup2");
  GetLog().Error("Popup2() not supported in new UI system");
}

void Menus::PopupShare(std::string_view, std::string_view, std::string_view) {
  if (mode_ == UiMode::Old) return OldUiNotBuilt("PopupShare");
  GetLog().Error("PopupShare() not supported in new UI system");
}

void Menus::ShowPopup(std::string_view, std::string_view, std::string_view, bool) {
  if (mode_ == UiMode::Old) OldUiNotBuilt("ShowPopup");
}

// New-UI popups answer through their callbacks; an old-UI popup's answer
// comes here as a button name.
void Menus::PopupWasPressed(std::string_view) {
  if (mode_ == UiMode::Old) OldUiNotBuilt("PopupWasPressed");
}

}  // namespace kv
