// Text entry and the player's name: the three ways the menus take typed
// text, each cleaning it with a filter (menus/name_filters.h) and a length
// limit, and the name flow built on them.
//
//   New UI: the dialog "Login" (assets/ui/text_input.json, under "UI"): a
//   head line, the toolkit input field "LoginBox" showing its text in
//   "LoginText", the error line "LoginError" and the button "LoginSubmit".
//   TextInput opens it; every change is filtered and checked against the
//   minimum (below it the submit button is not clickable and the error line
//   says "MinCharacters: n"); the submit button or Return hands the text to
//   the dialog's action and closes it. The field is typed into with the
//   window's keyboard (SDL text input, an input method's text included) or,
//   headless, with what a script queues (HeadlessBackend::TypeText,
//   PressKey): both arrive through the engine's Input.
//
//   Old UI: KeyboardEntry edits a text element with the platform's text
//   keyboard (on the desktop, SDL text input: typed text, Backspace,
//   Return ends, Escape cancels), and the scene keyboard (an old-UI element
//   "Keyboard" with the pages "KeyboardNumbers" and "KeyboardLetters",
//   whose keys are buttons named "KeyboardKey" + the key: "KeyboardKeyA",
//   "KeyboardKeySpace", "KeyboardKeyDelete", "KeyboardKeyNumbers", and
//   "KeyboardExitX") types into the same text. The old-UI name screen is
//   "Login" with the text "LoginName", the buttons "LoginNameBox" and
//   "LoginSubmit" and the text "LoginError".
//
// The player's name is stored under "PlayerName"; once the player passed
// the name flow, or a name was generated for them, it is never empty.
// LoginCompleted sends the named message "LoginSubmitted" to the menus'
// node, so the screens showing the name follow.
//
// Owned by the menus (Menus::GetTextEntry); main thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/ui_file.h"
#include "engine/node.h"
#include "engine/sequence.h"
#include "menus/name_filters.h"

namespace kv {

class Engine;
class Loc;
class Menus;
class Saver;
struct DeviceSettings;

namespace ui {
class Button;
class InputField;
class Text;
}  // namespace ui

// Element names of the new-UI dialog and the old-UI name screen and scene
// keyboard.
namespace text_entry {
inline constexpr std::string_view kLogin = "Login";
inline constexpr std::string_view kLoginBox = "LoginBox";
inline constexpr std::string_view kLoginText = "LoginText";
inline constexpr std::string_view kLoginPlaceholder = "LoginPlaceholder";
inline constexpr std::string_view kLoginHead = "LoginHead";
inline constexpr std::string_view kLoginError = "LoginError";
inline constexpr std::string_view kLoginSubmit = "LoginSubmit";
inline constexpr std::string_view kLoginSubmitText = "LoginSubmitText";
inline constexpr std::string_view kLoginName = "LoginName";
inline constexpr std::string_view kLoginNameBox = "LoginNameBox";
inline constexpr std::string_view kKeyboard = "Keyboard";
inline constexpr std::string_view kKeyboardNumbers = "KeyboardNumbers";
inline constexpr std::string_view kKeyboardLetters = "KeyboardLetters";
inline constexpr std::string_view kKeyboardExit = "KeyboardExitX";
// A scene keyboard key is this prefix and the key's value.
inline constexpr std::string_view kKeyPrefix = "KeyboardKey";
inline constexpr std::string_view kUiFile = "ui/text_input";
// The named message the name flow sends when a name was stored.
inline constexpr std::string_view kLoginSubmitted = "LoginSubmitted";
}  // namespace text_entry

// The shortest name the name flow takes.
inline constexpr int kMinPlayerName = 4;

// The platform's text keyboard as the old UI uses it: a text the player
// edits, until they finish (Return) or cancel (Escape). On the desktop and
// headless it is fed from the engine's Input each frame.
struct TextKeyboard {
  std::string text;
  bool done = false;
  bool cancelled = false;
  bool Open() const { return !done && !cancelled; }
};

// Builds the dialog's UI (assets/ui/text_input.json) under "UI", before the
// popup and the loading overlay so they draw over it. Call it before the
// menus start, as the game's scene does, with the scene's factories (the
// game's buttons tint their labels).
void AddTextInputUi(Engine& engine, const UiFactories& factories = {});

class TextEntry {
 public:
  using Submit = std::function<void(const std::string&)>;

  TextEntry(Menus& menus, Saver& saver, Loc& loc, DeviceSettings& settings);
  ~TextEntry();
  TextEntry(const TextEntry&) = delete;
  TextEntry& operator=(const TextEntry&) = delete;

  // At the menus' start: the dialog's parts (new UI), the scene keyboard
  // and the name screen's buttons (old UI), the platform keyboard's seams.
  void Initialize();

  // --- New UI: the dialog --------------------------------------------------

  // Opens the dialog on `initialText` with its head line; any text of at
  // least `min` characters may be submitted (and passes `check`, when
  // given); at most `max` characters; `parse` cleans every change; `submit`
  // gets the text when submitted. Logged and nothing else without the
  // dialog.
  void TextInput(const std::string& initialText, const std::string& headText, int min, int max, TextFilter parse,
                 Submit submit);
  void TextInput(const std::string& initialText, const std::string& headText, int min, int max, TextCheck check,
                 TextFilter parse, Submit submit);
  // Re-validates the dialog as the text stands (run on every change).
  void TextInputChange();
  // Closes the dialog and hands its text to the action.
  void TextInputSubmit();
  bool DialogOpen() const;
  ui::InputField* LoginInput() const;

  // --- Old UI: the platform keyboard and the scene keyboard ----------------

  // Edits `target` with the platform keyboard: each change is filtered,
  // cut to `maxLength` characters and shown in `target`, then `update` runs.
  // A new entry takes over from a running one.
  void KeyboardEntry(ui::Text& target, int maxLength, TextFilter check, std::function<void()> update = {});
  bool KeyboardIsOpen() const;
  // Ends the running entry, as a tap elsewhere does.
  void CloseKeyboard();
  const TextKeyboard* Keyboard() const { return keyboardOpen_ ? &keyboard_ : nullptr; }
  // Appends to the edited text, then filters and cuts it.
  void KeyboardAdd(std::string_view c);
  // Removes the edited text's last character.
  void KeyboardDelete();
  // A key of the scene keyboard.
  void KeyboardWasPressed(std::string_view name);

  // --- The player's name ----------------------------------------------------

  // The name flow: a generated name when there is none, then the dialog
  // (new UI) or the name screen with the platform keyboard (old UI), with
  // `check` as the filter.
  void Login(TextFilter check = KeyboardName);
  // Old UI: the name screen's buttons.
  void LoginWasPressed(std::string_view name);
  // Stores the name and sends "LoginSubmitted".
  void LoginCompleted(const std::string& name);
  // Stores "PlayerName", saves the store, and keeps it as the player's name.
  void SetPlayerName(std::string_view name);
  // A generated name when the player has none.
  void InitializePlayerName();

  // Another player's name as it may be shown (menus/profanity.h).
  std::string Profanity(std::string_view name);

 private:
  Sequence KeyboardEntrySequence();
  void FeedKeyboard();
  std::string Cut(const std::string& text) const;

  Menus& menus_;
  Saver& saver_;
  Loc& loc_;
  DeviceSettings& settings_;

  // The dialog.
  NodeRef loginMenu_;
  NodeRef loginBox_;
  NodeRef loginHead_;
  NodeRef loginError_;
  NodeRef loginSubmit_;
  TextCheck check_;
  TextFilter parse_;
  Submit submit_;
  int min_ = 0;

  // The running edit (old UI).
  NodeRef targetText_;
  TextFilter checkFunction_;
  int maxLength_ = 0;
  std::function<void()> update_;
  TextKeyboard keyboard_;
  bool keyboardOpen_ = false;
  NodeRef customKeyboard_;
  TextFilter loginCheck_ = KeyboardName;

  std::vector<std::string> profanity_;
  bool profanityLoaded_ = false;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace kv
