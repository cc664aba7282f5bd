/*
 * Lets the player type a text, above all the player's name, in either of two menu systems. In the
 * new one, TextInput fills the single shared dialog, TextInputChange judges the text after each
 * change, and TextInputSubmit closes the dialog and passes the text on. In the old one,
 * KeyboardEntry starts a sequence that copies typed keys into a label frame by frame, while
 * on-screen keys edit that label directly. Both ways of asking for a name end in LoginCompleted.
 * Initialize must run first, as it finds the elements and connects their handlers.
 */
#include "menus/text_entry.h"

#include <memory>
#include <optional>
#include <utility>

#include "content/ui_file.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/element_names.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/old_ui.h"
#include "menus/player_name.h"
#include "menus/profanity.h"
#include "menus/settings.h"
#include "menus/utf8.h"

namespace kv {

namespace te = text_entry;

namespace {

// Looks the component up afresh at each use, so a node that was destroyed or lacks the component
// gives null, which the callers test for.
template <class T>
T* Part(const NodeRef& ref) {
  Node* n = ref.Get();
  return n ? n->Get<T>() : nullptr;
}

// Stands in where a dialog has no check of its own: then only the minimum length decides.
bool AcceptAll(const std::string&) { return true; }

}  // namespace

void AddTextInputUi(Engine& engine, const UiFactories& factories) {
  Scene& scene = engine.GetScene();
  Node* root = scene.Find(names::kUi);
  LoadedUi ui = LoadUiFile(scene, engine.GetResources(), engine.GetLog(), te::kUiFile, factories);
  // Under the popup and the loading overlay, which must stay reachable over
  // an open dialog.
  Node* above = root ? root->FindChild(names::kPopup) : nullptr;
  // The popup's index is read again for each root, because placing one before it moves the popup
  // along.
  for (const NodeRef& ref : ui.roots) {
    Node* n = ref.Get();
    if (!n || !root) continue;
    n->SetParent(root, false);
    if (above) n->SetSiblingIndex(above->SiblingIndex());
  }
}

TextEntry::TextEntry(Menus& menus, Saver& saver, Loc& loc, DeviceSettings& settings)
    : menus_(menus), saver_(saver), loc_(loc), settings_(settings) {}

TextEntry::~TextEntry() = default;

// The new menus take precedence: the old ones are connected only when there is no new root.
void TextEntry::Initialize() {
  if (Node* root = menus_.NewUi()) {
    Node* login = Menus::FindActiveOrInactive(root, te::kLogin);
    if (!login) return;
    loginMenu_ = login;
    loginBox_ = Menus::FindActiveOrInactive(login, te::kLoginBox);
    loginHead_ = Menus::FindActiveOrInactive(login, te::kLoginHead);
    loginError_ = Menus::FindActiveOrInactive(login, te::kLoginError);
    loginSubmit_ = Menus::FindActiveOrInactive(login, te::kLoginSubmit);
    ui::InputField* field = Part<ui::InputField>(loginBox_);
    ui::Button* submit = Part<ui::Button>(loginSubmit_);
    if (!field || !submit || !Part<ui::Text>(loginHead_) || !Part<ui::Text>(loginError_)) {
      menus_.GetLog().Error("The text-entry dialog \"Login\" lacks its field, head, error line or submit button");
      // Forgetting the dialog makes LoginInput return null and DialogOpen false, so a later
      // TextInput logs an error instead of using half a dialog.
      loginMenu_ = {};
      return;
    }
    // One handler of each for every dialog: what they check and whom they
    // hand the text to is the running dialog's (TextInput sets it). The
    // elements may outlive this object: the handlers then do nothing.
    std::weak_ptr<int> alive = alive_;
    field->ValueChanged().AddListener([this, alive](const std::string&) {
      if (!alive.expired()) TextInputChange();
    });
    field->Submitted().AddListener([this, alive](const std::string&) {
      if (alive.expired() || !DialogOpen()) return;
      ui::Button* button = Part<ui::Button>(loginSubmit_);
      // The button's state already holds the verdict of TextInputChange, so the return key obeys
      // the same rule as a click.
      if (button && button->IsInteractable()) {
        TextInputSubmit();
      } else if (ui::InputField* f = LoginInput()) {
        // Too short to submit: the player goes on typing.
        f->Focus();
      }
    });
    submit->Clicked().AddListener([this, alive] {
      if (!alive.expired() && DialogOpen()) TextInputSubmit();
    });
    // The dialog is modal: a touch on its backdrop or panel leaves the
    // typing where it was.
    login->Add<ui::PointerDownListener>([this, alive](const ui::PointerEvent&) {
      if (alive.expired() || !DialogOpen()) return;
      if (ui::InputField* f = LoginInput(); f && !f->IsFocused()) f->Focus();
    });
    return;
  }
  if (OldUi* old = menus_.GetOldUi()) {
    // The old menus reach the typing state through these two hooks.
    old->isPlatformKeyboardOpen = [this] { return KeyboardIsOpen(); };
    old->closePlatformKeyboard = [this] { CloseKeyboard(); };
    customKeyboard_ = Menus::FindActiveOrInactive(&old->Gui(), te::kKeyboard);
    // The keyboard's group counts only in a scene that has one.
    if (customKeyboard_.Get()) {
      menus_.SetButtonGroup(ButtonGroup::Keyboard, [this](std::string_view name) { KeyboardWasPressed(name); });
    }
    menus_.SetButtonGroup(ButtonGroup::Login, [this](std::string_view name) { LoginWasPressed(name); });
  }
}

// --- New UI ------------------------------------------------------------------

void TextEntry::TextInput(const std::string& initialText, const std::string& headText, int min, int max,
                          TextFilter parse, Submit submit) {
  TextInput(initialText, headText, min, max, AcceptAll, std::move(parse), std::move(submit));
}

void TextEntry::TextInput(const std::string& initialText, const std::string& headText, int min, int max,
                          TextCheck check, TextFilter parse, Submit submit) {
  ui::InputField* field = LoginInput();
  if (!field) {
    menus_.GetLog().Error("TextInput: the scene has no text-entry dialog \"Login\"");
    return;
  }
  // An empty function becomes AcceptAll, so both overloads behave alike without a check.
  check_ = check ? std::move(check) : TextCheck(AcceptAll);
  parse_ = std::move(parse);
  submit_ = std::move(submit);
  min_ = min;
  menus_.Sho(te::kLogin);
  // The last dialog's filter and limit are lifted first, or they would act on this dialog's
  // initial text.
  field->SetFilter(nullptr);
  field->SetCharacterLimit(0);
  field->SetTextWithoutNotify(initialText);
  if (ui::Text* head = Part<ui::Text>(loginHead_)) head->SetContent(headText);
  // The filter is the parse function, so typed text is cleaned where the
  // caret is; it runs once at once on the initial text.
  field->SetFilter(parse_);
  field->SetCharacterLimit(max);
  field->SetTextWithoutNotify(field->GetText());
  // The text was set without notifying, so the button and the error line are brought up to date by
  // hand.
  TextInputChange();
  // Focused afresh, so the caret stands after the text.
  field->Unfocus();
  field->Focus();
}

// Length is counted in code points, not bytes, so an accented letter stored in two bytes counts
// once. With a minimum of 3, "ab" disables the button and shows the message, while "abc" goes on
// to the check. An empty field disables the button without a message, so the dialog does not open
// with a complaint.
void TextEntry::TextInputChange() {
  ui::InputField* field = LoginInput();
  ui::Button* submit = Part<ui::Button>(loginSubmit_);
  ui::Text* error = Part<ui::Text>(loginError_);
  if (!field || !submit || !error) return;
  const std::string& text = field->GetText();
  std::size_t length = ui::CodePointCount(text);
  if (static_cast<long long>(length) >= min_) {
    error->SetContent("");
    // A text that is long enough but fails the check only disables the button; the error line
    // stays empty.
    submit->SetInteractable(!check_ || check_(text));
  } else {
    submit->SetInteractable(false);
    error->SetContent(text.empty() ? std::string() : loc_.L("MinCharacters") + ": " + FormatInt(min_));
  }
}

void TextEntry::TextInputSubmit() {
  ui::InputField* field = LoginInput();
  // The text is copied before the field loses focus and the dialog is hidden.
  std::string text = field ? field->GetText() : std::string();
  if (field) field->Unfocus();
  menus_.Hid(te::kLogin);
  // The action may open another dialog, which sets its own.
  Submit submit = std::move(submit_);
  // A moved-from function has no specified content, so it is emptied explicitly; a second submit
  // then calls nothing. This must come before the call, which may store a new action here.
  submit_ = {};
  if (submit) submit(text);
}

// The handlers ask this first, so events reaching a hidden dialog are ignored.
bool TextEntry::DialogOpen() const {
  Node* login = loginMenu_.Get();
  return login && login->ActiveInHierarchy();
}

ui::InputField* TextEntry::LoginInput() const { return loginMenu_.Get() ? Part<ui::InputField>(loginBox_) : nullptr; }

// --- Old UI ------------------------------------------------------------------

std::string TextEntry::Cut(const std::string& text) const {
  // Zero or less means no limit.
  if (maxLength_ <= 0) return text;
  return ui::FirstCodePoints(text, static_cast<std::size_t>(maxLength_));
}

void TextEntry::KeyboardEntry(ui::Text& target, int maxLength, TextFilter check, std::function<void()> update) {
  // All entries share the fields below, so a sequence still running for an earlier label is
  // stopped before they change. The new one starts last, when everything it reads is in place.
  menus_.Stop("KeyboardEntry");
  targetText_ = &target.GetNode();
  checkFunction_ = check ? std::move(check) : TextFilter(KeyboardAnything);
  maxLength_ = maxLength;
  update_ = std::move(update);
  // Advertising waits while the player types; there is none in this
  // version to hold.
  keyboard_ = TextKeyboard{target.Content()};
  keyboardOpen_ = true;
  menus_.Start("KeyboardEntry", KeyboardEntrySequence());
}

// The desktop's (and a script's) keyboard: the frame's typed text and keys.
void TextEntry::FeedKeyboard() {
  Input& input = menus_.GetEngine().GetInput();
  input.WantTextInput();
  for (const TypedEntry& typed : input.Typing()) {
    int key = typed.key;
    if (key == 0) {
      keyboard_.text += typed.text;
    } else if (key == kKeyBackspace) {
      // Decoded first, so that backspace removes a whole code point and not one byte of it.
      std::u32string chars = DecodeUtf8(keyboard_.text);
      if (!chars.empty()) chars.pop_back();
      keyboard_.text = EncodeUtf8(chars);
    } else if (key == kKeyReturn) {
      keyboard_.done = true;
    } else if (key == kKeyEscape) {
      keyboard_.cancelled = true;
    }
  }
}

// One pass per frame: clean the text, show it, wait, take in new keys. It ends when the keyboard
// closes or the label is gone.
Sequence TextEntry::KeyboardEntrySequence() {
  std::optional<std::string> last;
  // The frame it opens in was typed before it: its text is not the entry's.
  menus_.GetEngine().GetInput().WantTextInput();
  for (;;) {
    if (!keyboard_.Open()) break;
    // With no last text yet, the first pass always filters and shows the initial one. After that,
    // frames without a change skip the work.
    if (!last || keyboard_.text != *last) {
      // The cleaned text replaces the typed one, so rejected characters do not come back with the
      // next key.
      keyboard_.text = Cut(checkFunction_(keyboard_.text));
      if (update_) update_();
      // Looked up after the update callback, which might have removed the label.
      ui::Text* target = Part<ui::Text>(targetText_);
      if (!target) break;
      target->SetContent(keyboard_.text);
      last = keyboard_.text;
    }
    co_await NextFrame();
    FeedKeyboard();
  }
  keyboardOpen_ = false;
}

bool TextEntry::KeyboardIsOpen() const { return keyboardOpen_ && keyboard_.Open(); }

void TextEntry::CloseKeyboard() {
  if (!keyboardOpen_) return;
  keyboard_.done = true;
  // The stopped sequence does not reach its own last line, so the flag is cleared here.
  keyboardOpen_ = false;
  menus_.Stop("KeyboardEntry");
}

void TextEntry::KeyboardAdd(std::string_view c) {
  ui::Text* target = Part<ui::Text>(targetText_);
  if (!target) return;
  TextFilter check = checkFunction_ ? checkFunction_ : TextFilter(KeyboardAnything);
  // The whole text is filtered and cut again, not just the new key: at a limit of 3, "abc" plus
  // "d" is cut back to "abc" if the filter changes nothing.
  target->SetContent(Cut(check(target->Content() + std::string(c))));
}

void TextEntry::KeyboardDelete() {
  ui::Text* target = Part<ui::Text>(targetText_);
  if (!target) return;
  std::u32string chars = DecodeUtf8(target->Content());
  if (chars.empty()) return;
  chars.pop_back();
  target->SetContent(EncodeUtf8(chars));
}

void TextEntry::KeyboardWasPressed(std::string_view name) {
  if (name == te::kKeyboardExit) {
    if (Node* keyboard = customKeyboard_.Get()) keyboard->SetActive(false);
    return;
  }
  // Only the length is compared, so every other button of this group must have a name starting
  // with the prefix. A name with nothing after it is ignored.
  if (name.size() <= te::kKeyPrefix.size()) return;
  std::string_view key = name.substr(te::kKeyPrefix.size());
  if (key == "Numbers" || key == "Letters") {
    bool numbers = key == "Numbers";
    // The two pages are switched together, so that one is shown and the other hidden.
    if (Node* page = Menus::FindActiveOrInactive(customKeyboard_.Get(), te::kKeyboardNumbers)) page->SetActive(numbers);
    if (Node* page = Menus::FindActiveOrInactive(customKeyboard_.Get(), te::kKeyboardLetters)) page->SetActive(!numbers);
  } else if (key == "Delete") {
    KeyboardDelete();
  } else if (key == "Space") {
    KeyboardAdd(" ");
  } else {
    // Any other key's name is itself the text to add.
    KeyboardAdd(key);
  }
}

// --- The player's name -------------------------------------------------------

void TextEntry::Login(TextFilter check) {
  if (!check) check = KeyboardName;
  // Done before either dialog opens, so the field starts with a generated name when the player has
  // none.
  InitializePlayerName();
  if (menus_.Mode() == UiMode::New) {
    TextInput(menus_.PlayerName(), ToUpper(loc_.L("CHOOSE NAME")), kMinPlayerName, menus_.Config().playNameMaxLength,
              AcceptAll, std::move(check), [this](const std::string& name) { LoginCompleted(name); });
    return;
  }
  if (menus_.Mode() != UiMode::Old) {
    menus_.GetLog().Error("Login: the scene has no menus to ask for a name in");
    return;
  }
  // Kept beyond this call, because a press on the name box starts typing again with the same
  // filter.
  loginCheck_ = std::move(check);
  menus_.Sho(te::kLogin);
  ui::Text* name = menus_.GetText(te::kLoginName);
  if (!name) return;
  name->SetContent(menus_.PlayerName());
  KeyboardEntry(*name, menus_.Config().playNameMaxLength, loginCheck_);
}

void TextEntry::LoginWasPressed(std::string_view name) {
  if (menus_.Mode() != UiMode::Old) return;
  ui::Text* loginName = menus_.GetText(te::kLoginName);
  if (name == te::kLoginNameBox) {
    if (loginName) KeyboardEntry(*loginName, menus_.Config().playNameMaxLength, loginCheck_);
  } else if (name == te::kLoginSubmit) {
    if (!loginName) return;
    std::string text = loginName->Content();
    // The label is judged only at submit here; a name that is too short leaves the dialog and the
    // keyboard open.
    if (ui::CodePointCount(text) >= static_cast<std::size_t>(kMinPlayerName)) {
      CloseKeyboard();
      menus_.Hid(te::kLogin);
      LoginCompleted(text);
    } else if (ui::Text* error = menus_.GetText(te::kLoginError)) {
      error->SetContent(loc_.L("MinCharacters") + ": " + FormatInt(kMinPlayerName));
    }
  }
}

void TextEntry::LoginCompleted(const std::string& name) {
  // The name is stored before the message goes out, so whoever receives it finds the new one.
  SetPlayerName(name);
  menus_.GetNode().Send(te::kLoginSubmitted);
}

void TextEntry::SetPlayerName(std::string_view name) {
  // The namespace is needed: the bare name would find this method instead. The store and the
  // menus' copy are set together so that they agree.
  kv::SetPlayerName(saver_, name);
  menus_.SetPlayerName(std::string(name));
}

void TextEntry::InitializePlayerName() {
  // A name already present is kept.
  if (!menus_.PlayerName().empty()) return;
  SetPlayerName(GeneratePlayerName(loc_, settings_.language, menus_.GetRandom().Stream("names")));
}

std::string TextEntry::Profanity(std::string_view name) {
  // The list is loaded at first use. A flag records this, so a list that turns out empty is not
  // loaded again at every call.
  if (!profanityLoaded_) {
    profanity_ = LoadProfanityList(menus_.GetEngine().GetResources(), menus_.GetLog());
    profanityLoaded_ = true;
  }
  return kv::Profanity(name, profanity_, menus_.GetRandom().Cosmetic());
}

}  // namespace kv
