// The device settings object. For now it carries the save store's backup
// timer and the save when the app loses focus; the device id, screen scale
// and language join it later.
//
// Every frame, once more than kBackupInterval seconds of game time have
// passed since its last backup and no hold-off is running, it writes the
// backup file; the first backup thus comes about a minute after start. When
// the app loses focus it writes the main file at once and holds the backup
// off for kBackupHoldOff seconds. Each settings object runs its own timer.
#pragma once

#include "engine/behaviour.h"

namespace kv {

class Saver;

class Settings : public Behaviour {
 public:
  static constexpr double kBackupInterval = 60;
  static constexpr float kBackupHoldOff = 2;

  explicit Settings(Saver& saver) : saver_(saver) {}

  // Opens the save store unless it is open.
  void OnAwake() override;
  void OnUpdate() override;
  void OnFocus(bool focused) override;

 private:
  Saver& saver_;
  // Game time of the last backup, and the hold-off still to run.
  double backupTime_ = 0;
  float backupDelay_ = 0;
};

}  // namespace kv
