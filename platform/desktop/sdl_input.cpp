#include "platform/desktop/sdl_input.h"

namespace kv {

namespace {
// The mouse is one finger; touch-screen fingers are told apart by device and
// finger. SDL's finger ids are small counters per device, so mixing them
// into one key keeps every (device, finger) pair distinct in practice.
constexpr std::uint64_t kMouseSource = ~std::uint64_t{0};

std::uint64_t FingerSource(SDL_TouchID device, SDL_FingerID finger) {
  return (static_cast<std::uint64_t>(device) << 20) ^ static_cast<std::uint64_t>(finger);
}
}  // namespace

bool IsEditingKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_DELETE:
    case SDLK_LEFT:
    case SDLK_RIGHT:
    case SDLK_HOME:
    case SDLK_END:
    case SDLK_ESCAPE:
      return true;
    default:
      return false;
  }
}

int KeyFromSdl(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE: return kKeyBackspace;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kKeyReturn;
    case SDLK_DELETE: return kKeyDelete;
    case SDLK_TAB: return kKeyTab;
    case SDLK_ESCAPE: return kKeyEscape;
    case SDLK_LEFT: return kKeyLeft;
    case SDLK_RIGHT: return kKeyRight;
    case SDLK_UP: return kKeyUp;
    case SDLK_DOWN: return kKeyDown;
    case SDLK_HOME: return kKeyHome;
    case SDLK_END: return kKeyEnd;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return kKeyF1 + (key - SDLK_F1);
  // Printable keys are their character (SDL names them by their unshifted one).
  if (key >= 32 && key < 127) return key;
  return 0;
}

void SdlInput::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : windowWidth_;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : windowHeight_;
}

Vec2 SdlInput::MousePixels(int x, int y) const {
  // SDL counts from the top-left in window coordinates; touches count from
  // the bottom-left in pixels. The centre of the pointed-at pixel is used.
  float sx = static_cast<float>(pixelWidth_) / static_cast<float>(windowWidth_);
  float sy = static_cast<float>(pixelHeight_) / static_cast<float>(windowHeight_);
  return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(pixelHeight_) - (static_cast<float>(y) + 0.5f) * sy};
}

Vec2 SdlInput::FingerPixels(float x, float y) const {
  return {x * static_cast<float>(pixelWidth_), (1 - y) * static_cast<float>(pixelHeight_)};
}

void SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
      if (event.type == SDL_MOUSEBUTTONDOWN) {
        touches_.Down(kMouseSource, MousePixels(event.button.x, event.button.y));
      } else {
        touches_.Up(kMouseSource, MousePixels(event.button.x, event.button.y));
      }
      break;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) break;
      touches_.Move(kMouseSource, MousePixels(event.motion.x, event.motion.y));
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      std::uint64_t source = FingerSource(event.tfinger.touchId, event.tfinger.fingerId);
      Vec2 at = FingerPixels(event.tfinger.x, event.tfinger.y);
      if (event.type == SDL_FINGERDOWN) touches_.Down(source, at);
      if (event.type == SDL_FINGERMOTION) touches_.Move(source, at);
      if (event.type == SDL_FINGERUP) touches_.Up(source, at);
      break;
    }
    case SDL_KEYDOWN: {
      SDL_Keycode sym = event.key.keysym.sym;
      // While an input method composes, the editing keys are its own
      // (Backspace takes back a stroke, Return picks the candidate).
      if (!composition_.empty() && IsEditingKey(sym)) break;
      if ((sym == SDLK_ESCAPE || sym == SDLK_AC_BACK) && !event.key.repeat) back_ = true;
      if (int key = KeyFromSdl(sym)) typing_.push_back({key, {}});
      break;
    }
    case SDL_TEXTINPUT:
      // What an input method commits arrives here whole; its composition ends.
      typing_.push_back({0, event.text.text});
      composition_.clear();
      break;
    case SDL_TEXTEDITING:
      composition_ = event.edit.text;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
          focus_ = false;
          // A drag cut off by another window must not stay held forever.
          touches_.CancelAll();
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          focus_ = true;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
          if (!minimised_) pause_ = true;
          minimised_ = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          if (minimised_) pause_ = false;
          minimised_ = false;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          quit_ = true;
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

void SdlInput::QueueText(const std::string& utf8) { typing_.push_back({0, utf8}); }

void SdlInput::QueueKey(int key) {
  if (key == kKeyEscape) back_ = true;
  typing_.push_back({key, {}});
}

void SdlInput::QueueBack() { back_ = true; }

void SdlInput::TextInputStopped() { composition_.clear(); }

void SdlInput::Capture(Input& input) {
  touches_.Capture(input);
  if (back_) input.PressBack();
  back_ = false;
  // Keys and text in the order they came.
  for (const TypedEntry& t : typing_) {
    if (t.key) {
      input.AddKey(t.key);
    } else {
      input.AddTypedText(t.text);
    }
  }
  typing_.clear();
  input.SetComposition(composition_);
  if (pause_) input.SetPauseChange(*pause_);
  if (focus_) input.SetFocusChange(*focus_);
  pause_.reset();
  focus_.reset();
}

}  // namespace kv
