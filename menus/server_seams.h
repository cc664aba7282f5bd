// What the menus and the career ask of the game server's side: the
// server's clock, kept in step with the server, and the scripts the menus
// call. The online side provides both (online/remotes.h,
// menus/script_caller.h).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "storage/save_date.h"

namespace kv {

class ServerClock {
 public:
  virtual ~ServerClock() = default;
  // The server's time now: the device's own while no server time is known.
  virtual DateTime ServerTime() = 0;
};

// The answer of a script split at every ':'.
using ScriptReturn = std::function<void(const std::vector<std::string>& parts)>;
using ScriptFail = std::function<void()>;

class ScriptCaller {
 public:
  virtual ~ScriptCaller() = default;
  // GET of the server's base address + "/System/" + script, where script
  // is the path below "/System/" with its query ("Kickvale/claiming.php?
  // tag=..."). The answer goes to onReturn split at every ':'; an error, or
  // 16 s of game time without an answer, to onFail. Either may be empty;
  // neither is called before CallScript returns.
  virtual void CallScript(std::string script, ScriptReturn onReturn, ScriptFail onFail) = 0;
};

}  // namespace kv
