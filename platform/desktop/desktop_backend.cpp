#include "platform/desktop/desktop_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "engine/engine.h"
#include "engine/render/renderer.h"
#include "platform/desktop/device_id.h"
#include "platform/desktop/sdl_controllers.h"
#include "platform/desktop/sdl_input.h"
#include "platform/desktop/system_language.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kv {

namespace {

// The graphics driver keeps a few of the blocks it allocates while a window
// and its context are made and torn down, and unloads itself before the
// leak checker of sanitizer builds could name it. The checker is told to
// look away during those calls only; everything else is still checked.
class DriverAllocations {
 public:
#if defined(__SANITIZE_ADDRESS__)
  DriverAllocations() { __lsan_disable(); }
  ~DriverAllocations() { __lsan_enable(); }
#else
  DriverAllocations() = default;
#endif
  DriverAllocations(const DriverAllocations&) = delete;
  DriverAllocations& operator=(const DriverAllocations&) = delete;
};

constexpr float kPhoneShortSideInches = 2.65f;
constexpr float kMaxFrameTime = 0.25f;
constexpr int kMaxWindowSide = 16384;
constexpr const char* kNoDisplay =
    "there is no display to open a window on (DISPLAY is not set); run with --headless to play without "
    "one, or take a picture with --screenshot";

bool HasDisplay() {
  for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return true;
  }
  return false;
}

}  // namespace

float DefaultDpi(int height) { return static_cast<float>(std::max(height, 1)) / kPhoneShortSideInches; }

DesktopOptions PictureOptions(int width, int height) {
  DesktopOptions o;
  o.width = width;
  o.height = height;
  o.fixedFrameTime = 1.0f / 60.0f;
  o.vsync = false;
  o.offscreenWhenNoDisplay = true;
  return o;
}

DesktopBackend::DesktopBackend(DesktopOptions options)
    : options_(std::move(options)), input_(std::make_unique<SdlInput>()), opener_(options_.opener) {
  if (options_.width < 1 || options_.height < 1 || options_.width > kMaxWindowSide ||
      options_.height > kMaxWindowSide) {
    throw std::runtime_error("a window of " + std::to_string(options_.width) + "x" +
                             std::to_string(options_.height) + " pixels cannot be opened");
  }
  const char* chosenDriver = std::getenv("SDL_VIDEODRIVER");
  if (options_.offscreenWhenNoDisplay && !(chosenDriver && *chosenDriver) && !HasDisplay()) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // Nothing to show a window on, and no offscreen drawing wanted.
  if (!options_.offscreenWhenNoDisplay && !(chosenDriver && *chosenDriver) && !HasDisplay()) {
    throw std::runtime_error(kNoDisplay);
  }
  // Mouse presses come from mouse events only (see sdl_input.h).
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  [[maybe_unused]] DriverAllocations driver;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::string why = SDL_GetError();
    if (!HasDisplay() && !(chosenDriver && *chosenDriver)) throw std::runtime_error(kNoDisplay);
    throw std::runtime_error("couldn't start the video system: " + why);
  }
  // With nothing to show a window on, SDL falls back to drawing offscreen;
  // a window nobody can see is no use to a person, so that is refused
  // unless offscreen drawing was asked for.
  std::string driverName = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  bool invisible = driverName == "offscreen" || driverName == "dummy";
  invisible_ = invisible;
  if (invisible && !options_.offscreenWhenNoDisplay && !(chosenDriver && *chosenDriver)) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error(kNoDisplay);
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Frames are drawn into the renderer's own buffer; the window's needs no depth.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, SDL_WINDOW_OPENGL);
  if (!window_) {
    std::string why = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("couldn't open the window: " + why);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    std::string why = SDL_GetError();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("couldn't get OpenGL 3.3 for the window: " + why);
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  SDL_GL_SetSwapInterval(options_.vsync ? 1 : 0);
  try {
    renderer_ = std::make_unique<Renderer>(log_);
  } catch (...) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw;
  }
  if (options_.mipsAfterFirstFrame) renderer_->DeferMipsOfNextFrame();

  int windowWidth = 0, windowHeight = 0, pixelWidth = 0, pixelHeight = 0;
  SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window_, &pixelWidth, &pixelHeight);
  input_->SetWindowSize(windowWidth, windowHeight, pixelWidth, pixelHeight);
  screen_.width = pixelWidth > 0 ? pixelWidth : options_.width;
  screen_.height = pixelHeight > 0 ? pixelHeight : options_.height;
  screen_.dpi = options_.dpi > 0 ? options_.dpi : DefaultDpi(screen_.height);
  language_ = options_.language.empty() ? SystemLanguageFromEnvironment() : options_.language;
  deviceId_ = options_.deviceId.empty() ? DesktopDeviceId() : options_.deviceId;
  if (options_.fixedFrameTime <= 0) controllers_ = std::make_unique<SdlControllers>();
  // Text input (and an input method) is on only while something is typed
  // into: EndFrame follows Input::TextInputWanted.
  SDL_StopTextInput();
}

DesktopBackend::~DesktopBackend() {
  [[maybe_unused]] DriverAllocations driver;
  if (SDL_IsTextInputActive()) SDL_StopTextInput();
  controllers_.reset();
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  renderer_.reset();
  SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

float DesktopBackend::BeginFrame(Input& input) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    input_->Handle(event);
    if (controllers_) controllers_->Handle(event);
  }
  input_->Capture(input);
  if (controllers_) controllers_->Capture(input);
  input.SetScreen(screen_);
  opener_.Reap();

  std::uint64_t now = SDL_GetPerformanceCounter();
  float frameTime = 1.0f / 60.0f;
  if (lastCounter_ != 0) {
    frameTime = static_cast<float>(static_cast<double>(now - lastCounter_) /
                                   static_cast<double>(SDL_GetPerformanceFrequency()));
  }
  lastCounter_ = now;
  if (options_.fixedFrameTime > 0) return options_.fixedFrameTime;
  return std::clamp(frameTime, 0.0f, kMaxFrameTime);
}

void DesktopBackend::EndFrame(Engine& engine) {
  bool wanted = engine.GetInput().TextInputWanted();
  if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (wanted) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
      input_->TextInputStopped();
    }
  }
  renderer_->Render(engine, screen_.width, screen_.height);
  // A window nobody can see shows nothing: the frame stays in the
  // renderer's buffer, where pictures read it, and is not copied out.
  if (invisible_) return;
  renderer_->Present(screen_.width, screen_.height);
  SDL_GL_SwapWindow(window_);
}

namespace {
// Scripted fingers are sources of their own, apart from the mouse's and
// the touch screens' ids.
std::uint64_t ScriptSource(int fingerId) { return 0x5C817000'00000000ull + static_cast<std::uint32_t>(fingerId); }
}  // namespace

void DesktopBackend::TouchBegan(int fingerId, Vec2 position) { input_->Touches().Down(ScriptSource(fingerId), position); }
void DesktopBackend::TouchMoved(int fingerId, Vec2 position) { input_->Touches().Move(ScriptSource(fingerId), position); }
void DesktopBackend::TouchEnded(int fingerId, Vec2 position) { input_->Touches().Up(ScriptSource(fingerId), position); }
bool DesktopBackend::FingerBusy(int fingerId) const { return input_->Touches().Busy(ScriptSource(fingerId)); }
void DesktopBackend::TypeText(const std::string& utf8) { input_->QueueText(utf8); }
void DesktopBackend::PressKey(int key) { input_->QueueKey(key); }
void DesktopBackend::PressBack() { input_->QueueBack(); }

bool DesktopBackend::QuitRequested() const { return input_->QuitRequested(); }

void DesktopBackend::OpenUrl(std::string_view url) { opener_.Open(url, log_); }

void DesktopBackend::Vibrate() { log_.Info("Vibrate: a desktop has no vibration motor, so nothing happens"); }

Image DesktopBackend::ReadFrame() const { return renderer_->ReadFrame(); }

std::uint32_t DesktopBackend::WindowId() const { return SDL_GetWindowID(window_); }

std::string DesktopBackend::VideoDriver() const {
  const char* driver = SDL_GetCurrentVideoDriver();
  return driver ? driver : "";
}

}  // namespace kv
