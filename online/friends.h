// Friend codes: the profile's friend box. The player's own code (the
// check-in stores it as "code") is shown by the profile; here are the
// entry of a friend's code, its request to "friends.php" and the answer,
// the e-mail with the player's own code, and the achievement "friend1"
// from the number of players who entered the player's code.
//
// The entry ("FriendCodeText") takes letters and digits only, at most six
// (KeyboardLetNum); a code of another length never reaches the server. One
// request at a time: the add button stays disabled while one is out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/node.h"
#include "sim/check_values.h"

namespace kv {

class CareerReports;
class Device;
class Loc;
class Menus;
class Saver;
class ScriptCaller;

// The element names of the friend box (assets/ui/profile.json).
namespace friends {
inline constexpr std::string_view kEnterBoxBody = "FriendEnterBoxBody";
inline constexpr std::string_view kAdd = "FriendAdd";
inline constexpr std::string_view kCodeText = "FriendCodeText";
inline constexpr std::string_view kEmailCode = "FriendEmailCode";
inline constexpr int kCodeLength = 6;
}  // namespace friends

// The e-mail address that opens the mail program with a subject and a body
// (both percent-encoded).
std::string MailtoAddress(std::string_view subject, std::string_view body);

class FriendCodes {
 public:
  struct Links {
    Saver& saver;
    Loc& loc;
    CareerReports& reports;
    ScriptCaller& scripts;
    Device& device;
    // The id the server knows the device by.
    std::function<std::string()> deviceId;
    CheckKeys keys;
  };

  explicit FriendCodes(Links links) : links_(std::move(links)) {}

  // When the framework starts: finds the box's elements, gives the entry
  // its filter and limit, and takes the "Friend" buttons.
  void Initialize(Menus& menus);
  // A button whose name begins with "Friend".
  void Pressed(std::string_view name);

  void AddFriend();
  void FriendCompleted(const std::vector<std::string>& fields);
  void FriendError();
  // The player's own code by e-mail, through the device's opener.
  void EmailCode();
  // The popularity figures are stored: "friend1" is complete once one
  // player has entered the code.
  void PopularityRetrieved();

  bool RequestOut() const { return requestOut_; }

 private:
  void SetMessage(std::string text);
  void SetAddEnabled(bool on);

  Links links_;
  NodeRef body_, add_, codeText_;
  bool requestOut_ = false;
};

}  // namespace kv
