/*
 * Script calls store input between frames, and BeginFrame hands it to Input. Back, typing, pause
 * and focus changes are cleared once delivered, while the composition and controller state are
 * sent again each frame. Touch events wait in a queue per finger, whose down flag and last
 * position BeginFrame updates as it takes them.
 */
#include "platform/headless/headless_backend.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace kv {

HeadlessBackend::HeadlessBackend(HeadlessOptions options) : options_(std::move(options)) {
  if (!options_.dataDirectory.empty()) {
    dataDirectory_ = options_.dataDirectory;
  } else {
    std::string pattern = (std::filesystem::temp_directory_path() / "kickvale-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so afterwards pattern holds the name of the
    // directory it made.
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("Couldn't make a temporary data directory");
    dataDirectory_ = pattern;
    ownsDataDirectory_ = true;
  }
}

HeadlessBackend::~HeadlessBackend() {
  // A directory given in the options belongs to the caller and is left in place.
  if (ownsDataDirectory_) {
    std::error_code ec;
    std::filesystem::remove_all(dataDirectory_, ec);
  }
}

void HeadlessBackend::TouchBegan(int fingerId, Vec2 position) {
  fingers_[fingerId].queue.push_back({TouchPhase::Began, position});
}

void HeadlessBackend::TouchMoved(int fingerId, Vec2 position) {
  fingers_[fingerId].queue.push_back({TouchPhase::Moved, position});
}

void HeadlessBackend::TouchEnded(int fingerId, Vec2 position) {
  fingers_[fingerId].queue.push_back({TouchPhase::Ended, position});
}

void HeadlessBackend::TouchCanceled(int fingerId) {
  Finger& f = fingers_[fingerId];
  // A cancel brings no position, so it takes the last queued one, or the last reported one when
  // nothing is queued. After a queued move to (5,5) it lands at (5,5) and its delta is zero.
  Vec2 at = f.queue.empty() ? f.position : f.queue.back().position;
  f.queue.push_back({TouchPhase::Canceled, at});
}

bool HeadlessBackend::FingerBusy(int fingerId) const {
  auto it = fingers_.find(fingerId);
  return it != fingers_.end() && (it->second.down || !it->second.queue.empty());
}

int HeadlessBackend::FreeFinger() const {
  int id = 0;
  while (FingerBusy(id)) ++id;
  return id;
}

float HeadlessBackend::BeginFrame(Input& input) {
  input.SetScreen(options_.screen);
  if (back_) input.PressBack();
  back_ = false;
  for (const TypedEntry& t : typing_) {
    // A key of 0 marks an entry that carries text.
    if (t.key) {
      input.AddKey(t.key);
    } else {
      input.AddTypedText(t.text);
    }
  }
  typing_.clear();
  input.SetComposition(composition_);
  // Sent only when set since the last frame; of several changes between two frames, just the last
  // arrives.
  if (pauseChange_) input.SetPauseChange(*pauseChange_);
  if (focusChange_) input.SetFocusChange(*focusChange_);
  pauseChange_.reset();
  focusChange_.reset();
  input.SetControllerConnected(controllerConnected_);
  for (const auto& [name, value] : axes_) input.SetAxis(name, value);
  for (const auto& [name, held] : buttons_) input.SetButton(name, held);

  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    Touch t;
    t.fingerId = it->first;
    if (!f.queue.empty()) {
      Event e = f.queue.front();
      // A finger that is not down can only begin; anything else waits for
      // a began, so a script cannot produce a touch out of nowhere.
      if (!f.down && e.phase != TouchPhase::Began) {
        // The event is dropped and uses up this finger's turn. An entry left empty here is erased
        // on the next frame.
        f.queue.pop_front();
        ++it;
        continue;
      }
      // A touch has one began, so a second one while down becomes a move.
      if (f.down && e.phase == TouchPhase::Began) e.phase = TouchPhase::Moved;
      f.queue.pop_front();
      t.phase = e.phase;
      // Must run before position and down are updated below. From (10,10), a move to (14,10) gives
      // (4,0); a began gives zero.
      t.delta = f.down ? e.position - f.position : Vec2{};
      t.position = e.position;
      f.position = e.position;
      f.down = e.phase == TouchPhase::Began || e.phase == TouchPhase::Moved;
      input.AddTouch(t);
    } else if (f.down) {
      t.phase = TouchPhase::Stationary;
      t.position = f.position;
      input.AddTouch(t);
    }
    if (!f.down && f.queue.empty()) {
      it = fingers_.erase(it);
    } else {
      ++it;
    }
  }
  return options_.frameTime;
}

std::chrono::sys_seconds HeadlessBackend::Now() const {
  if (now_) return *now_;
  return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Without a set clock this starts from the system time and holds the result, so the clock stands
// still from then on.
void HeadlessBackend::AdvanceNow(std::chrono::seconds by) { now_ = Now() + by; }

}  // namespace kv
