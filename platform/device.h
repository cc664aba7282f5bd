// The device the game runs on, as the game sees it: data directory, screen,
// system language, device id, the device's clock, opening an address in
// another app and vibration. The window and the headless runner each provide one.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/input.h"

namespace kv {

class Device {
 public:
  virtual ~Device() = default;
  virtual const std::filesystem::path& DataDirectory() const = 0;
  virtual ScreenInfo Screen() const = 0;
  // The language's English name, as the game's language folders are named
  // ("English", "German", "ChineseSimplified", ...).
  virtual std::string SystemLanguage() const = 0;
  virtual std::string DeviceId() const = 0;
  // The device's own clock, in whole seconds (what the player set; it may
  // be wrong or move back).
  virtual std::chrono::sys_seconds Now() const = 0;
  virtual void OpenUrl(std::string_view url) = 0;
  virtual void Vibrate() = 0;
  // Whether the device has a vibration motor (the settings offer the
  // switch only then).
  virtual bool CanVibrate() const = 0;
};

}  // namespace kv
