// A single-line text field typed into with the desktop keyboard.
//
// A touch on the field gives it the focus; a touch elsewhere, Return or
// Unfocus() takes it away and ends the edit. While it has the focus the
// field takes the frame's typed text at the caret and the keys Backspace,
// Delete, Left, Right, Home, End and Return, in the order they came
// (Input::Typing). Return ends the edit and then tells the submit
// listeners. An input method's text still being composed
// (Input::Composition) is shown at the caret without entering the text.
//
// A touch on a button keeps the focus, so a dialog's buttons can act on
// what is being typed.
//
// Every new text, typed or set, goes through the filter (a function from
// the whole text to the cleaned text) and is then cut to the character
// limit, counted in characters (code points), not bytes. Line breaks, tabs
// and NULs never enter a single-line field.
//
// The field shows its text in a Text on another node (usually a child) and,
// while empty, a placeholder Text in its place.
#pragma once

#include <functional>
#include <string>

#include "engine/node.h"
#include "engine/ui/layout.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace kv {
class Input;
}

namespace kv::ui {

class Text;

class InputField : public Selectable, public UiDrawable {
 public:
  using Filter = std::function<std::string(const std::string&)>;

  const std::string& GetText() const { return text_; }
  // Filtered and cut to the limit; the value-changed listeners hear of it
  // when the text changes.
  void SetText(const std::string& text);
  void SetTextWithoutNotify(const std::string& text);
  // 0: no limit.
  int CharacterLimit() const { return limit_; }
  void SetCharacterLimit(int limit) { limit_ = limit < 0 ? 0 : limit; }
  void SetFilter(Filter filter) { filter_ = std::move(filter); }
  void SetTextComponent(Node* node);
  void SetPlaceholder(Node* node);

  // Value-changed hears every change with the new text; edit-ended hears
  // the text when the field loses the focus.
  UiEvent<const std::string&>& ValueChanged() { return changed_; }
  UiEvent<const std::string&>& EditEnded() { return ended_; }
  // Return was pressed while focused (the text as it stands), after the
  // edit ended.
  UiEvent<const std::string&>& Submitted() { return submitted_; }
  // The input method's text being composed, as last shown.
  const std::string& Composition() const { return composition_; }

  bool IsFocused() const { return focused_; }
  void Focus() { Select(); }
  void Unfocus();
  // The caret, as a count of characters before it.
  std::size_t Caret() const { return caret_; }

  // The event system's calls.
  void OnSelect() override;
  void OnDeselect() override;
  void HandleKeyboard(const Input& input);
  void DrawUiOverChildren(const UiElement& element, UiDrawContext& context) override;

 private:
  std::string Conform(const std::string& text) const;
  void Apply(std::string text, bool notify);
  void Insert(const std::string& typed);
  void EraseAt(std::size_t index);
  void ShowText();

  std::string text_;
  int limit_ = 0;
  Filter filter_;
  NodeRef textNode_;
  NodeRef placeholderNode_;
  UiEvent<const std::string&> changed_;
  UiEvent<const std::string&> ended_;
  UiEvent<const std::string&> submitted_;
  std::string composition_;
  bool focused_ = false;
  std::size_t caret_ = 0;
  int notifyDepth_ = 0;
  double caretShownSince_ = 0;
};

}  // namespace kv::ui
