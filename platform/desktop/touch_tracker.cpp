/*
 * Calls between frames only add to a per-source queue; Capture alone drains the queues, changes a
 * finger's down flag and erases entries that are finished. An entry lives while its finger is down
 * or has events left, and it holds its id for that time.
 */
#include "platform/desktop/touch_tracker.h"

#include <algorithm>
#include <vector>

namespace kv {

int TouchTracker::FreeId() const {
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second.id == id; })) ++id;
  return id;
}

void TouchTracker::Down(std::uint64_t source, Vec2 position) {
  auto it = fingers_.find(source);
  // A source pressed again before its lift was captured keeps its entry and id, and the new down
  // waits behind the queued up.
  if (it == fingers_.end()) {
    Finger f;
    // The finger is not in the map yet, so its default id of 0 does not count as taken.
    f.id = FreeId();
    it = fingers_.emplace(source, f).first;
  }
  it->second.pending.push_back({Kind::Down, position});
}

void TouchTracker::Move(std::uint64_t source, Vec2 position) {
  auto it = fingers_.find(source);
  if (it != fingers_.end()) it->second.pending.push_back({Kind::Move, position});
}

void TouchTracker::Up(std::uint64_t source, Vec2 position) {
  auto it = fingers_.find(source);
  if (it != fingers_.end()) it->second.pending.push_back({Kind::Up, position});
}

void TouchTracker::CancelAll() {
  for (auto& [source, finger] : fingers_) finger.pending.push_back({Kind::Cancel, finger.position});
}

void TouchTracker::Capture(Input& input) {
  std::vector<Touch> touches;
  for (auto it = fingers_.begin(); it != fingers_.end();) {
    Finger& f = it->second;
    auto& q = f.pending;
    if (!f.down) {
      // Only a down starts a touch; anything before it is stale.
      while (!q.empty() && q.front().kind != Kind::Down) q.pop_front();
      if (!q.empty()) {
        Vec2 at = q.front().position;
        q.pop_front();
        // Stops at the first event that is not a move: down at x=10, move to 14, up at 15 reports
        // Began at 14 and leaves the up queued.
        while (!q.empty() && q.front().kind == Kind::Move) {
          at = q.front().position;
          q.pop_front();
        }
        f.down = true;
        f.position = at;
        touches.push_back({f.id, at, {}, TouchPhase::Began});
      }
    } else {
      Vec2 at = f.position;
      TouchPhase phase = TouchPhase::Stationary;
      while (!q.empty()) {
        Event e = q.front();
        q.pop_front();
        if (e.kind == Kind::Move) {
          at = e.position;
        } else if (e.kind == Kind::Up) {
          at = e.position;
          phase = TouchPhase::Ended;
          // Whatever follows the lift, such as a new down, stays queued and keeps the entry alive
          // for the next frame.
          break;
        } else if (e.kind == Kind::Cancel) {
          phase = TouchPhase::Canceled;
          break;
        }
        // A second down while down changes nothing.
      }
      // Compares end points only, so moves that return to the start count as Stationary.
      if (phase == TouchPhase::Stationary && at != f.position) phase = TouchPhase::Moved;
      touches.push_back({f.id, at, at - f.position, phase});
      f.position = at;
      if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled) f.down = false;
    }
    if (!f.down && q.empty()) {
      it = fingers_.erase(it);
    } else {
      ++it;
    }
  }
  // The map is ordered by source, not by finger id.
  std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
  for (const Touch& t : touches) input.AddTouch(t);
}

}  // namespace kv
