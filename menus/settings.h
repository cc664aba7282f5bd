// The device settings object: the screen's dots per inch, the screen's
// scale, the language of the texts, the save store's backup timer and the
// save when the app loses focus, and the device id the game server knows
// the player by.
//
// The values (DeviceSettings) are one per running game, owned by GameApp and
// shared by every settings object: the start-up scene has one, and the menu
// object of the game scene adds its own. Each settings object, when added,
// opens the save store unless it is open and reads the screen and the
// language from the device (SetLanguage).
//
// Backups: every frame, once more than kBackupInterval seconds of game time
// have passed since its last backup and no hold-off is running, it writes
// the backup file; the first backup thus comes about a minute after start.
// When the app loses focus it writes the main file at once and holds the
// backup off for kBackupHoldOff seconds. Each settings object runs its own
// timer.
#pragma once

#include <string>
#include <string_view>

#include "engine/behaviour.h"

namespace kv {

class Device;
class Saver;

struct DeviceSettings {
  // Settings.DeviceID: the platform's id with every character but letters,
  // digits, '_' and '.' removed, stored under "StoredDeviceID" the first
  // time; once stored, the stored one (it never changes).
  std::string deviceId;
  // Screen dots per inch; a device that reports 0 counts as 163.
  float dpi = 163;
  // The language the texts are in (a folder of assets/Localization/).
  std::string language = "English";
  // The device's own language is one the game has texts for.
  bool supportedLanguage = true;
  // The platform reported traditional Chinese (its report arrives later).
  bool chineseTraditional = false;
  // The screen against the 480 x 320 reference and the pictures it takes
  // (menus/scale.h), read with the DPI.
  float scale = 1;
  std::string suffix;
  int suffixInteger = 1;
  int quality = 1;
};

// The platform's id with every character but letters, digits, '_' and '.'
// removed.
std::string CleanDeviceId(std::string_view platformId);

// Scale, Suffix, SuffixInteger and Quality for a screen of that size.
void ApplyScale(DeviceSettings& values, int width, int height);

class Settings : public Behaviour {
 public:
  static constexpr double kBackupInterval = 60;
  static constexpr float kBackupHoldOff = 2;
  static constexpr float kFallbackDpi = 163;

  // Only the backup timer.
  explicit Settings(Saver& saver) : saver_(saver) {}
  // With the device's screen and language, written into `values`.
  Settings(Saver& saver, DeviceSettings& values, const Device& device)
      : saver_(saver), values_(&values), device_(&device) {}

  // Opens the save store unless it is open, reads the DPI and sets the
  // language.
  void OnAwake() override;
  void OnUpdate() override;
  void OnFocus(bool focused) override;

  // The language of the texts from the device's system language (see
  // ChooseLanguage in menus/language.h).
  void SetLanguage();

 private:
  Saver& saver_;
  DeviceSettings* values_ = nullptr;
  const Device* device_ = nullptr;
  // Game time of the last backup, and the hold-off still to run.
  double backupTime_ = 0;
  float backupDelay_ = 0;
};

}  // namespace kv
