#include "menus/settings.h"

#include "platform/device.h"
#include "menus/scale.h"
#include "storage/saver.h"
#include "menus/language.h"

namespace kv {

std::string CleanDeviceId(std::string_view platformId) {
  std::string id;
  for (char c : platformId) {
    const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (kept) id += c;
  }
  return id;
}

void Settings::OnAwake() {
  if (!saver_.IsOpen()) saver_.Open();
  if (!values_ || !device_) return;
  // Written with the next save.
  values_->deviceId = CleanDeviceId(device_->DeviceId());
  if (std::string stored = saver_.Get("StoredDeviceID"); !stored.empty()) {
    values_->deviceId = std::move(stored);
  } else {
    saver_.Set("StoredDeviceID", std::string_view(values_->deviceId));
  }
  float dpi = device_->Screen().dpi;
  values_->dpi = dpi > 0 ? dpi : kFallbackDpi;
  ApplyScale(*values_, device_->Screen().width, device_->Screen().height);
  SetLanguage();
}

void ApplyScale(DeviceSettings& values, int width, int height) {
  ScreenScale scale = GetScale(width, height);
  values.scale = scale.scale;
  values.suffix = scale.suffix;
  values.suffixInteger = scale.suffixInteger;
  values.quality = scale.quality;
}

void Settings::SetLanguage() {
  if (!values_ || !device_) return;
  LanguageChoice choice = ChooseLanguage(device_->SystemLanguage(), values_->chineseTraditional);
  values_->language = choice.language;
  values_->supportedLanguage = choice.supported;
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
