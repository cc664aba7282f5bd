#include "startup/settings.h"

#include "storage/saver.h"

namespace kv {

void Settings::OnAwake() {
  if (!saver_.IsOpen()) saver_.Open();
}

void Settings::OnUpdate() {
  if (backupDelay_ > 0) backupDelay_ -= DeltaTime();
  if (Time() - backupTime_ > kBackupInterval && backupDelay_ <= 0) {
    saver_.Save(true);
    // A failed backup is tried again at the next interval, not every frame.
    backupTime_ = Time();
  }
}

void Settings::OnFocus(bool focused) {
  if (focused) return;
  // The app may not come back: whatever the player did is written now, and
  // the backup waits a moment after it.
  saver_.Save();
  backupDelay_ = kBackupHoldOff;
}

}  // namespace kv
