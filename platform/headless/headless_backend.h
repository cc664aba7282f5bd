// The headless backend: no window, a fixed frame time, frames as fast as the
// machine runs them, and touches that a script (a test, a bot) provides.
//
// Scripted touch events are queued per finger; each frame takes at most one
// event of each finger, so "began, moved, ended" queued at once plays out
// over three frames. A finger that is down and has no event this frame is
// reported as stationary. Positions are pixels with the origin at the
// bottom-left corner.
#pragma once

#include <deque>
#include <filesystem>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend.h"
#include "engine/input.h"
#include "platform/device.h"
#include "platform/touch_script.h"

namespace kv {

struct HeadlessOptions {
  float frameTime = 1.0f / 60.0f;
  ScreenInfo screen{1920, 1080, 326};
  std::string language = "English";
  // Empty: a temporary directory, removed when the backend goes.
  std::filesystem::path dataDirectory;
  // Off: frames are never shown, so the UI draw list is not filled (the
  // headless program; tests that look at the draw list keep it on).
  bool showsFrames = true;
  // The device id reported (two games on one machine are two devices).
  std::string deviceId = "headless.device";
};

class HeadlessBackend final : public Backend, public Device, public TouchScript {
 public:
  explicit HeadlessBackend(HeadlessOptions options = {});
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // Backend
  float BeginFrame(Input& input) override;
  // The length of the coming frames (a test's or the program's uneven ones).
  void SetFrameTime(float seconds) { options_.frameTime = seconds; }
  bool ShowsFrames() const override { return options_.showsFrames; }

  // Scripted input, taken by the coming frames.
  void TouchBegan(int fingerId, Vec2 position) override;
  void TouchMoved(int fingerId, Vec2 position) override;
  void TouchEnded(int fingerId, Vec2 position) override;
  void TouchCanceled(int fingerId);
  // Typed text and keys reach the engine's Input at the next frame, and the
  // focused input field from there (as a window's SDL text input would).
  void PressBack() override { back_ = true; }
  // Both go in one queue, so a frame's keys and text keep their order.
  void PressKey(int key) override { typing_.push_back({key, {}}); }
  void TypeText(const std::string& utf8) override { typing_.push_back({0, utf8}); }
  // An input method's composition in progress, shown from the next frame
  // until changed (empty: none).
  void SetComposition(const std::string& utf8) { composition_ = utf8; }
  void SetPaused(bool paused) { pauseChange_ = paused; }
  void SetFocused(bool focused) { focusChange_ = focused; }
  // A game controller, as a script holds it: the state stays until changed.
  void SetControllerConnected(bool connected) { controllerConnected_ = connected; }
  void SetControllerAxis(std::string_view name, float value) { axes_[std::string(name)] = value; }
  void SetControllerButton(std::string_view name, bool held) { buttons_[std::string(name)] = held; }
  // Whether a finger is down or has events still queued.
  bool FingerBusy(int fingerId) const override;
  // The lowest finger id that is neither down nor queued.
  int FreeFinger() const;

  // Device
  const std::filesystem::path& DataDirectory() const override { return dataDirectory_; }
  ScreenInfo Screen() const override { return options_.screen; }
  std::string SystemLanguage() const override { return options_.language; }
  std::string DeviceId() const override { return options_.deviceId; }
  // The system clock until a test sets the device's clock; from then on it
  // moves only when the test moves it.
  std::chrono::sys_seconds Now() const override;
  void SetNow(std::chrono::sys_seconds now) { now_ = now; }
  void AdvanceNow(std::chrono::seconds by);
  void OpenUrl(std::string_view url) override { openedUrls_.emplace_back(url); }
  void Vibrate() override { ++vibrations_; }
  // A headless device stands in for a phone: it can vibrate unless told not to.
  bool CanVibrate() const override { return canVibrate_; }
  void SetCanVibrate(bool can) { canVibrate_ = can; }

  const std::vector<std::string>& OpenedUrls() const { return openedUrls_; }
  int Vibrations() const { return vibrations_; }

 private:
  struct Event {
    TouchPhase phase;
    Vec2 position;
  };
  struct Finger {
    Vec2 position;
    bool down = false;
    std::deque<Event> queue;
  };

  HeadlessOptions options_;
  std::filesystem::path dataDirectory_;
  bool ownsDataDirectory_ = false;
  std::map<int, Finger> fingers_;
  bool back_ = false;
  std::vector<TypedEntry> typing_;
  std::string composition_;
  std::optional<bool> pauseChange_;
  std::optional<bool> focusChange_;
  bool controllerConnected_ = false;
  std::map<std::string, float> axes_;
  std::map<std::string, bool> buttons_;
  std::vector<std::string> openedUrls_;
  int vibrations_ = 0;
  bool canVibrate_ = true;
  std::optional<std::chrono::sys_seconds> now_;
};

}  // namespace kv
