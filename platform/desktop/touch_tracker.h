// Turns the pointer events of a frame (a mouse held down, fingers on a
// touch screen) into the engine's touches with phases.
//
// Each source (the mouse, or one finger of one touch device) becomes one
// finger with the lowest free id from 0, kept until its touch has ended.
// Events arrive as they happen; each frame reports every finger once:
//   - a finger that went down reports Began (at the latest position before
//     it lifted); a lift in the same frame waits for the next frame, so a
//     quick tap is still a began and then an ended touch, never lost;
//   - a finger that is down reports Moved, Ended or Canceled, or
//     Stationary when nothing happened.
// Moves and lifts of a source that is not down are ignored.
#pragma once

#include <cstdint>
#include <deque>
#include <map>

#include "engine/input.h"

namespace kv {

class TouchTracker {
 public:
  // Positions in pixels, origin bottom-left.
  void Down(std::uint64_t source, Vec2 position);
  void Move(std::uint64_t source, Vec2 position);
  void Up(std::uint64_t source, Vec2 position);
  // Cancels every touch (the window lost focus mid-drag).
  void CancelAll();
  // Reports this frame's touches, in finger id order, and consumes what
  // they used.
  void Capture(Input& input);
  bool Idle() const { return fingers_.empty(); }

 private:
  enum class Kind { Down, Move, Up, Cancel };
  struct Event {
    Kind kind;
    Vec2 position;
  };
  struct Finger {
    int id = 0;
    bool down = false;
    Vec2 position;
    std::deque<Event> pending;
  };
  int FreeId() const;

  std::map<std::uint64_t, Finger> fingers_;
};

}  // namespace kv
