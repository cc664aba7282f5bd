// The desktop backend: an SDL2 window with an OpenGL 3.3 core context, in
// which the renderer shows each frame; the mouse and touch screens as
// touches, Escape as the back key, keys and typed text; and the device the
// game sees on a desktop (data folder, screen, language, device id, the
// desktop's opener, no vibration).
//
// The window is of phone-landscape proportions (960×540 unless told
// otherwise) and is not resizable, so the game's screen never changes size
// under it. Frame time is measured (at most 0.25 s, so a stall such as a
// debugger does not become a jump in game time) unless a fixed one is given,
// as pictures and benchmarks do.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "platform/desktop/desktop_opener.h"
#include "platform/device.h"
#include "platform/touch_script.h"

struct SDL_Window;

namespace kv {

class Renderer;
class SdlInput;
class SdlControllers;

struct DesktopOptions {
  int width = 960;
  int height = 540;
  // The screen's dots per inch; 0: DefaultDpi of the height.
  float dpi = 0;
  // The system language reported; empty: from the environment's locale.
  std::string language;
  std::filesystem::path dataDirectory;
  // The device id reported; empty: the machine's (DesktopDeviceId).
  std::string deviceId;
  // Above 0, every frame lasts exactly this long.
  float fixedFrameTime = 0;
  // With no display at all, draw with SDL's offscreen driver instead of
  // failing (pictures, tests and benchmarks on machines without a screen).
  bool offscreenWhenNoDisplay = false;
  bool vsync = true;
  // The first frame draws its images at full size only and their mip
  // levels are made as the second begins, so a start shows its first frame
  // sooner (Renderer::DeferMipsOfNextFrame). Off where frames are read for
  // pictures: they must not depend on which frame they are.
  bool mipsAfterFirstFrame = false;
  std::string title = "Kickvale";
  // The program that opens addresses.
  std::string opener = "xdg-open";
};

// The default DPI for a window `height` pixels tall: the window counts as a
// phone held sideways, whose short side is about 2.65 inches. At 540 pixels
// that is 204 dpi, so the game's 100-point swipe (points of a 163-dpi
// screen) is 125 pixels, a quarter of the window's height: the flick a
// thumb makes on a phone, made with the mouse.
float DefaultDpi(int height);

// How pictures, picture tests and benchmarks draw: a window of this size,
// offscreen when there is no display, every frame 1/60 s, no vsync.
DesktopOptions PictureOptions(int width, int height);

class DesktopBackend final : public Backend, public Device, public TouchScript {
 public:
  // Throws std::runtime_error with a message for the user when no window
  // can be opened (no display, no OpenGL 3.3).
  explicit DesktopBackend(DesktopOptions options);
  ~DesktopBackend() override;
  DesktopBackend(const DesktopBackend&) = delete;
  DesktopBackend& operator=(const DesktopBackend&) = delete;

  // Backend
  float BeginFrame(Input& input) override;
  void EndFrame(Engine& engine) override;
  bool QuitRequested() const override;

  // Scripted touches (a bot), beside the mouse and touch screens: each is
  // a source of its own, paced by the script.
  void TouchBegan(int fingerId, Vec2 position) override;
  void TouchMoved(int fingerId, Vec2 position) override;
  void TouchEnded(int fingerId, Vec2 position) override;
  bool FingerBusy(int fingerId) const override;
  void TypeText(const std::string& utf8) override;
  void PressKey(int key) override;
  void PressBack() override;

  // Device
  const std::filesystem::path& DataDirectory() const override { return options_.dataDirectory; }
  ScreenInfo Screen() const override { return screen_; }
  std::string SystemLanguage() const override { return language_; }
  std::string DeviceId() const override { return deviceId_; }
  std::chrono::sys_seconds Now() const override {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  }
  void OpenUrl(std::string_view url) override;
  void Vibrate() override;
  bool CanVibrate() const override { return false; }

  // The last frame shown, opaque, at the window's size in pixels.
  Image ReadFrame() const;
  Renderer& GetRenderer() { return *renderer_; }
  // The backend's own log lines (vibration, refused addresses).
  Log& GetLog() { return log_; }
  std::uint32_t WindowId() const;
  // The SDL video driver in use ("x11", "offscreen", ...).
  std::string VideoDriver() const;

 private:
  DesktopOptions options_;
  Log log_;
  // Drawn with SDL's offscreen (or dummy) driver: nothing is ever shown.
  bool invisible_ = false;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<SdlInput> input_;
  // Game controllers; none in a picture, which must not depend on them.
  std::unique_ptr<SdlControllers> controllers_;
  DesktopOpener opener_;
  ScreenInfo screen_;
  std::string language_;
  std::string deviceId_;
  std::uint64_t lastCounter_ = 0;
};

}  // namespace kv
