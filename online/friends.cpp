/*
 * Runs the friend box: it checks a typed code, sends it to the server and turns the answer into a
 * message, and it writes the e-mail that carries the player's own code. Initialize has to run
 * first, since it finds the elements and takes the buttons whose presses lead to Pressed. One flag
 * marks a request as out; AddFriend sets it, and both the completed and the error callback clear
 * it and enable the button again.
 */
#include "online/friends.h"

#include <algorithm>

#include "career/score_reports.h"
#include "engine/text.h"
#include "engine/ui.h"
#include "menus/loc.h"
#include "menus/menus.h"
#include "menus/name_filters.h"
#include "menus/server_seams.h"
#include "menus/sharing.h"
#include "menus/utf8.h"
#include "platform/device.h"
#include "sim/text_codec.h"
#include "storage/saver.h"

namespace kv {

namespace {

// Accepts capitals and digits only, so the caller raises the text to upper case first.
bool IsCode(std::string_view code) {
  if (code.size() != friends::kCodeLength) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  });
}

std::string PercentEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, since a byte of 0x80 or more could be negative as char and would then index kHex out
  // of range; 0xC3 gives "%C3".
  for (unsigned char c : text) {
    bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                 c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

// A space becomes "%20" here and not the "+" of form encoding, which a mailto address takes
// literally.
std::string MailtoAddress(std::string_view subject, std::string_view body) {
  return "mailto:?subject=" + PercentEncode(subject) + "&body=" + PercentEncode(body);
}

void FriendCodes::Initialize(Menus& menus) {
  Node* root = menus.NewUi();
  body_ = Menus::FindActiveOrInactive(root, friends::kEnterBoxBody);
  add_ = Menus::FindActiveOrInactive(root, friends::kAdd);
  codeText_ = Menus::FindActiveOrInactive(root, friends::kCodeText);
  if (!body_.Get()) menus.ReportMissingElement(friends::kEnterBoxBody, "friends");
  if (!add_.Get()) menus.ReportMissingElement(friends::kAdd, "friends");
  if (Node* n = codeText_.Get()) {
    if (auto* field = n->Get<ui::InputField>()) {
      field->SetFilter([](const std::string& text) { return KeyboardLetNum(text); });
      field->SetCharacterLimit(friends::kCodeLength);
    }
  } else {
    menus.ReportMissingElement(friends::kCodeText, "friends");
  }
  // The callback holds a bare this, so this object must outlive the button group's use of it.
  menus.SetButtonGroup(ButtonGroup::Friends, [this](std::string_view name) { Pressed(name); });
}

void FriendCodes::Pressed(std::string_view name) {
  if (name == friends::kAdd) {
    AddFriend();
  } else if (name == friends::kEmailCode) {
    EmailCode();
  }
}

// Without the text element the message is dropped, so callers need not check.
void FriendCodes::SetMessage(std::string text) {
  Node* n = body_.Get();
  if (auto* t = n ? n->Get<ui::Text>() : nullptr) t->SetContent(std::move(text));
}

void FriendCodes::SetAddEnabled(bool on) {
  Node* n = add_.Get();
  if (auto* button = n ? n->Get<ui::Button>() : nullptr) button->SetInteractable(on);
}

void FriendCodes::AddFriend() {
  // The button is disabled while a request is out; a press that still
  // comes (a second in the same frame) is not a second request.
  if (requestOut_) return;
  const Loc& loc = links_.loc;
  Node* n = codeText_.Get();
  auto* field = n ? n->Get<ui::InputField>() : nullptr;
  const std::string code = ToUpper(field ? field->GetText() : std::string());
  if (!IsCode(code)) {
    SetMessage(loc.L("LengthWarning_1") + " 6 " + loc.L("LengthWarning_2"));
    return;
  }
  SetMessage(loc.L("Adding") + "...");
  SetAddEnabled(false);
  // Set before the call, so that a callback run from inside CallScript would clear it and not be
  // overwritten.
  requestOut_ = true;
  const std::string device = links_.deviceId();
  // The check value is taken over the plain device id, while the address carries it encoded. The
  // code needs no encoding, as IsCode let only letters and digits by.
  links_.scripts.CallScript("Kickvale/friends.php?tag=" + FormEncode(device) + "&code=" + code +
                                "&vcode=" + FormatInt(FriendsVcode(links_.keys, device, code)),
                            [this](const std::vector<std::string>& fields) { FriendCompleted(fields); },
                            [this] { FriendError(); });
}

void FriendCodes::FriendCompleted(const std::vector<std::string>& fields) {
  const Loc& loc = links_.loc;
  // An answer without fields counts as an empty result and ends in "TryLater".
  const std::string result = fields.empty() ? std::string() : fields[0];
  if (result == "1") {
    SetMessage(loc.L("Added"));
    links_.reports.Score("friends");
    links_.saver.Save();
  } else if (result == "2" || result == "4") {
    SetMessage(loc.L("NoCode"));
  } else if (result == "3") {
    SetMessage(loc.L("AlreadyFriends"));
  } else {
    // An answer the server does not give: told as any other failure.
    SetMessage(loc.L("TryLater"));
  }
  requestOut_ = false;
  SetAddEnabled(true);
}

void FriendCodes::FriendError() {
  SetMessage(links_.loc.L("TryLater"));
  requestOut_ = false;
  SetAddEnabled(true);
}

void FriendCodes::EmailCode() {
  const Loc& loc = links_.loc;
  std::string body = loc.L("FriendBody_1") + " " + std::string(kAppName) + ": " + links_.saver.Get("code") +
                     "\n\n" + loc.L("FriendLast");
  links_.device.OpenUrl(MailtoAddress(loc.L("FriendSubject"), body));
}

void FriendCodes::PopularityRetrieved() {
  const int entered = links_.saver.GetInt("NumberOfFriendsWhoEnteredYourCode");
  // Turned to float before the multiplication, so a large count cannot overflow an int; one friend
  // gives 100.
  links_.reports.Achievement("friend1", static_cast<float>(entered) * 100.0f);
}

}  // namespace kv
