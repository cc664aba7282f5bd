// Menus.CallScript on the web layer: a GET of the server's base address +
// "/System/" + the script, waited for on game time. Each frame the call is
// not answered adds the frame's game time to its count (nothing while the
// app is paused); at 16 s it gives up and fails. The answer, split at every
// ':', goes to the return callback; an error (a status outside 200..299
// included) or the limit to the fail callback. No call is retried.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "menus/server_address.h"
#include "menus/server_seams.h"
#include "platform/web.h"

namespace kv {

// The text split at every `separator`: "a::b" gives "a", "", "b"; "" gives
// one empty part.
std::vector<std::string> SplitAt(std::string_view text, char separator);

class WebScriptCaller : public ScriptCaller {
 public:
  static constexpr float kLimit = 16;
  // A script's answer is a few fields.
  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

  WebScriptCaller(Web& web, const ServerAddress& address) : web_(web), address_(address) {}

  void CallScript(std::string script, ScriptReturn onReturn, ScriptFail onFail) override;
  // Once per frame, after the frame, with the frame's game time: delivers
  // the answers in and the calls past their limit.
  void Update(float gameDelta);
  // Calls waiting for their answer.
  int Pending() const { return static_cast<int>(calls_.size()); }

 private:
  struct Call {
    std::shared_ptr<const WebRequest> request;
    float waited = 0;
    ScriptReturn onReturn;
    ScriptFail onFail;
  };

  Web& web_;
  const ServerAddress& address_;
  std::vector<Call> calls_;
};

}  // namespace kv
