// What the menus and the career ask of the game server's side: the
// server's clock, kept in step with the server, and the scripts the menus
// call. The online side provides both; until it does, the device's clock
// stands in for the server's and every script call fails.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "platform/device.h"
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

// Until the server calls are built: the server's clock is the device's.
class DeviceServerClock : public ServerClock {
 public:
  explicit DeviceServerClock(const Device& device) : device_(device) {}
  DateTime ServerTime() override { return device_.Now(); }

 private:
  const Device& device_;
};

// Until the server calls are built: says once that they are not there yet;
// each call's failure is delivered at the next Deliver (the caller's frame
// goes on first, as it would with a request in flight).
class NullScriptCaller : public ScriptCaller {
 public:
  explicit NullScriptCaller(Log& log) : log_(log) {}

  void CallScript(std::string, ScriptReturn, ScriptFail onFail) override {
    log_.Info("CallScript: not built yet");
    if (onFail) failed_.push_back(std::move(onFail));
  }
  // Delivers the failures of the calls made so far (once per frame).
  void Deliver() {
    std::vector<ScriptFail> due;
    due.swap(failed_);
    for (auto& fail : due) fail();
  }

 private:
  LogOnce log_;
  std::vector<ScriptFail> failed_;
};

}  // namespace kv
