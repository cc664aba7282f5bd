// The sharing, rating and store links the game opens from its screens; the
// match asks for the rating prompt, once, on the way back from a won match.
#pragma once

#include "engine/log.h"

namespace kv {

class SharingLinks {
 public:
  virtual ~SharingLinks() = default;

  // Asks the player whether to rate the game (a popup).
  virtual void RateApp() = 0;
};

// Until the links are built: each operation says once that it is not there
// yet and does nothing.
class NullSharingLinks : public SharingLinks {
 public:
  explicit NullSharingLinks(Log& log) : log_(log) {}

  void RateApp() override { log_.Info("RateApp: not built yet"); }

 private:
  LogOnce log_;
};

}  // namespace kv
