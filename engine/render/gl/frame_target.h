// The frame buffer every frame is drawn into (private to the renderer).
// A window shows it by copying; a picture reads it back. Drawing the same
// way for both is what makes a picture the same as the window's frame.
#pragma once

#include <epoxy/gl.h>

namespace kv {

class FrameTarget {
 public:
  FrameTarget() = default;
  ~FrameTarget();
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;

  // Makes it that size (kept when it already is) and binds it for drawing.
  // False if the GL refuses the buffer.
  bool Bind(int width, int height);
  GLuint Framebuffer() const { return framebuffer_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

 private:
  void Release();

  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace kv
