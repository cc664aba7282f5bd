// The renderer: draws an engine's frame with OpenGL 3.3 core. It reads the
// scene (the main camera, mesh renderers, the light, trails, particle
// systems), the engine's render settings (ambient light, sky) and the UI
// draw list, which it draws over the 3D scene. Nothing else in the game
// calls the GL.
//
// Every frame is drawn into the renderer's own frame buffer; Present copies
// it to the window and ReadFrame reads it back for a picture, so a picture
// shows exactly what the window shows. The renderer needs a current GL 3.3
// core context for its whole life (the desktop backend makes one).
#pragma once

#include <cstddef>
#include <memory>

#include "engine/image.h"

namespace kv {

class Engine;
class Log;

struct RenderStats {
  int drawCalls = 0;
  std::size_t triangles = 0;
};

class Renderer {
 public:
  // Throws std::runtime_error when the GL cannot run the renderer's shaders.
  explicit Renderer(Log& log);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws the engine's current frame at that size in pixels.
  void Render(Engine& engine, int width, int height);
  // The next frame is drawn with its images' full-size levels only, their
  // smaller (mip) levels made as the frame after it begins: a window's first
  // frame is then not held up by the driver compiling the shader that makes
  // them (a tenth of a second in llvmpipe). That one frame differs from what
  // the full drawing shows where images are seen smaller than they are, so
  // nothing that reads frames for a picture asks for it.
  void DeferMipsOfNextFrame();
  // Copies the last frame to the window's own frame buffer.
  void Present(int windowWidth, int windowHeight);
  // The last frame, row 0 at the top; opaque (alpha 255), as a picture of
  // the screen should be.
  Image ReadFrame() const;
  // Waits until the GPU has finished every frame handed to it.
  void Finish();
  RenderStats LastFrameStats() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace kv
