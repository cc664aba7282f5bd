// What the screens ask of the advertising: the rewarded video the
// double-gold offer after a won match runs, and the offer turned down.
#pragma once

#include "engine/log.h"

namespace kv {

class Advertising {
 public:
  virtual ~Advertising() = default;

  // Shows the rewarded video when one is loaded; its end is the named
  // message "FinishedRewardedVideo" (whether it was watched to the end).
  virtual void RunVideo() = 0;
  // The player said no to the offer (the next one waits a while).
  virtual void DeclinedVideo() = 0;
};

// Until the advertising is built: each operation says once that it is not
// there yet and does nothing. No video is ever loaded, so the settlement
// never makes the offer.
class NullAdvertising : public Advertising {
 public:
  explicit NullAdvertising(Log& log) : log_(log) {}

  void RunVideo() override { log_.Info("RunVideo: not built yet"); }
  void DeclinedVideo() override { log_.Info("DeclinedVideo: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
