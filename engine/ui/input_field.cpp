#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>

#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/unicode.h"

namespace kv::ui {

namespace {
// Value-changed listeners may set the text again (a listener that cleans
// what was typed); one that keeps changing it is cut off here.
constexpr int kMaxNotifyDepth = 8;
constexpr double kCaretBlink = 0.5;

std::size_t ByteOffset(const std::string& s, std::size_t codePoints) {
  return FirstCodePoints(s, codePoints).size();
}
}  // namespace

std::string InputField::Conform(const std::string& text) const {
  std::string clean;
  clean.reserve(text.size());
  for (char c : text) {
    if (c != '\n' && c != '\r' && c != '\t' && c != '\0') clean.push_back(c);
  }
  // Decoding and encoding again turns broken UTF-8 into replacement
  // characters, so a field never holds bytes a text cannot show.
  clean = EncodeUtf8(DecodeUtf8(clean));
  if (filter_) clean = filter_(clean);
  if (limit_ > 0) clean = FirstCodePoints(clean, static_cast<std::size_t>(limit_));
  return clean;
}

void InputField::Apply(std::string text, bool notify) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = std::min(caret_, CodePointCount(text_));
  ShowText();
  if (!notify) return;
  if (notifyDepth_ >= kMaxNotifyDepth) {
    GetNode().GetScene().GetEngine().GetLog().Error("Input field " + GetNode().Name() +
                                                    ": value-changed listeners keep changing the text");
    return;
  }
  ++notifyDepth_;
  std::string now = text_;
  changed_.Invoke(now);
  --notifyDepth_;
}

void InputField::SetText(const std::string& text) { Apply(Conform(text), true); }

void InputField::SetTextWithoutNotify(const std::string& text) { Apply(Conform(text), false); }

void InputField::SetTextComponent(Node* node) {
  textNode_ = node;
  if (Text* t = node ? node->Get<Text>() : nullptr) t->SetRichText(false);
  ShowText();
}

void InputField::SetPlaceholder(Node* node) {
  placeholderNode_ = node;
  ShowText();
}

void InputField::ShowText() {
  std::string shown = text_;
  if (!composition_.empty()) {
    std::size_t at = ByteOffset(text_, caret_);
    shown = text_.substr(0, at) + composition_ + text_.substr(at);
  }
  if (Node* n = textNode_.Get()) {
    if (Text* t = n->Get<Text>()) t->SetContent(shown);
  }
  if (Node* n = placeholderNode_.Get()) {
    if (Text* t = n->Get<Text>()) t->SetEnabled(shown.empty());
  }
}

void InputField::Unfocus() {
  if (IsSelected()) GetNode().GetScene().GetEngine().GetUi().SetSelected(nullptr);
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  focused_ = true;
  caret_ = CodePointCount(text_);
  caretShownSince_ = GetNode().GetScene().GetEngine().GetClock().UnscaledTime();
}

void InputField::OnDeselect() {
  if (!focused_) return;
  focused_ = false;
  if (!composition_.empty()) {
    composition_.clear();
    ShowText();
  }
  std::string now = text_;
  ended_.Invoke(now);
}

void InputField::Insert(const std::string& typed) {
  std::size_t at = ByteOffset(text_, caret_);
  std::string before = text_.substr(0, at), after = text_.substr(at);
  std::string add = typed;
  if (limit_ > 0) {
    // Characters past the limit are refused, not pushed off the end.
    std::size_t have = CodePointCount(before) + CodePointCount(after);
    std::size_t room = have < static_cast<std::size_t>(limit_) ? static_cast<std::size_t>(limit_) - have : 0;
    add = FirstCodePoints(add, room);
  }
  if (add.empty()) return;
  std::string next = Conform(before + add + after);
  // The caret goes after what was typed, as far as the filter kept it.
  std::size_t caret = CodePointCount(Conform(before + add));
  caret_ = std::min(caret, CodePointCount(next));
  std::size_t keep = caret_;
  Apply(std::move(next), true);
  caret_ = std::min(keep, CodePointCount(text_));
}

void InputField::EraseAt(std::size_t index) {
  std::size_t count = CodePointCount(text_);
  if (index >= count) return;
  std::size_t from = ByteOffset(text_, index), to = ByteOffset(text_, index + 1);
  std::string next = text_.substr(0, from) + text_.substr(to);
  caret_ = index;
  Apply(Conform(next), true);
}

void InputField::HandleKeyboard(const Input& input) {
  if (!focused_ || !IsInteractable()) return;
  bool moved = false;
  // Broken UTF-8 from an input method is shown as replacement characters,
  // as typed text would be.
  std::string composing = EncodeUtf8(DecodeUtf8(input.Composition()));
  if (composing != composition_) {
    composition_ = std::move(composing);
    ShowText();
    moved = true;
  }
  // Text and keys in the order they came, so a Backspace typed before a
  // letter in one frame takes the character before it, not the letter.
  for (const TypedEntry& typed : input.Typing()) {
    if (!focused_) break;
    if (typed.key == 0) {
      Insert(typed.text);
      moved = true;
      continue;
    }
    std::size_t count = CodePointCount(text_);
    switch (typed.key) {
      case kKeyBackspace:
        if (caret_ > 0) EraseAt(caret_ - 1);
        break;
      case kKeyDelete:
        EraseAt(caret_);
        break;
      case kKeyLeft:
        if (caret_ > 0) --caret_;
        break;
      case kKeyRight:
        caret_ = std::min(caret_ + 1, count);
        break;
      case kKeyHome:
        caret_ = 0;
        break;
      case kKeyEnd:
        caret_ = count;
        break;
      case kKeyReturn: {
        // The edit ends first; a submit listener that refuses the text may
        // give the field the focus again.
        std::string now = text_;
        Unfocus();
        submitted_.Invoke(now);
        break;
      }
      default:
        continue;
    }
    moved = true;
  }
  if (moved) caretShownSince_ = GetNode().GetScene().GetEngine().GetClock().UnscaledTime();
}

void InputField::DrawUiOverChildren(const UiElement& element, UiDrawContext& context) {
  if (!focused_) return;
  // The caret blinks, and shows at once after every key.
  double since = context.clock.UnscaledTime() - caretShownSince_;
  if (std::fmod(since, 2 * kCaretBlink) >= kCaretBlink) return;
  Node* n = textNode_.Get();
  Text* text = n ? n->Get<Text>() : nullptr;
  if (!text || !text->IsActiveAndEnabled()) return;
  const TextLayout& layout = text->LastLayout();
  if (layout.carets.empty()) return;
  std::size_t at = caret_ + CodePointCount(composition_);
  const auto& stop = layout.carets[std::min(at, layout.carets.size() - 1)];
  UiQuad q;
  float height = static_cast<float>(layout.metrics.ascent - layout.metrics.descent);
  q.rect = {std::round(stop.x), stop.baseline + static_cast<float>(layout.metrics.descent),
            std::max(1.0f, std::round(height / 16)), height};
  q.color = text->DrawnColor(element.alpha);
  AddQuad(context.list, element, std::move(q));
}

}  // namespace kv::ui
