// What the frame loop needs from the machine it runs on: the frame's input
// and frame time, and a way to show the frame. A window and the headless
// runner are two backends behind this one interface.
#pragma once

namespace kv {

class Engine;
class Input;

class Backend {
 public:
  virtual ~Backend() = default;
  // Captures the frame's input into `input` and returns the frame time in
  // seconds (fixed in headless).
  virtual float BeginFrame(Input& input) = 0;
  // Shows the finished frame; headless shows nothing.
  virtual void EndFrame(Engine& /*engine*/) {}
  // The user or the system asked the app to quit (a closed window).
  virtual bool QuitRequested() const { return false; }
  // Whether the frame is shown at all. A backend that shows nothing lets
  // the loop skip the before-render hooks (drawing the UI into its list),
  // which change nothing the game reads.
  virtual bool ShowsFrames() const { return true; }
};

}  // namespace kv
