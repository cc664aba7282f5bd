/*
 * Draws one frame of the scene and its UI with OpenGL into an offscreen target, which Present
 * copies to the window and ReadFrame to an image. Render prepares and clears the target, then
 * DrawScene gathers the visible components and draws opaque meshes, the sky and the blended things
 * in that order, and DrawUi lays the quads on top. Particles and trails are turned into triangles
 * on the CPU and share one vertex buffer per frame. The draw methods pass GL state on to each
 * other, above all the depth mask, so their order matters. All of it needs the GL context to be
 * current.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/render/camera.h"
#include "engine/render/gl/frame_target.h"
#include "engine/render/gl/gpu_cache.h"
#include "engine/render/gl/programs.h"
#include "engine/render/light.h"
#include "engine/render/matrix.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/procedural_texture.h"
#include "engine/render/render_settings.h"
#include "engine/render/trail_renderer.h"

namespace kv {

namespace {

// The constructor's attribute pointers repeat this layout by hand: position at byte 0, texture
// coordinates at 12, colour at 20, 36 bytes a vertex. A field added or moved here must be changed
// there too.
struct ColoredVertex {
  float x, y, z, u, v, r, g, b, a;
};

// Positions are in pixels. The constructor describes this layout as well: position at byte 0,
// texture coordinates at 8, colour at 16, 32 bytes in all.
struct UiVertex {
  float x, y, u, v, r, g, b, a;
};

// Turns normals with a model matrix, also one with uneven scale: the
// inverse transpose of its upper 3×3, column-major.
std::array<float, 9> NormalMatrix(const Mat4& m) {
  float a = m.At(0, 0), b = m.At(0, 1), c = m.At(0, 2);
  float d = m.At(1, 0), e = m.At(1, 1), f = m.At(1, 2);
  float g = m.At(2, 0), h = m.At(2, 1), i = m.At(2, 2);
  // Cofactors of the 3×3 are the inverse transpose times the determinant.
  float c00 = e * i - f * h, c01 = -(d * i - f * g), c02 = d * h - e * g;
  float c10 = -(b * i - c * h), c11 = a * i - c * g, c12 = -(a * h - b * g);
  float c20 = b * f - c * e, c21 = -(a * f - c * d), c22 = a * e - b * d;
  // Expanding along the first row reuses the cofactors already at hand.
  float det = a * c00 + b * c01 + c * c02;
  // A model squashed flat has no inverse; the identity keeps its normals finite. The determinant
  // is the product of the scales, so a uniform scale of 0.001 (1e-9) still passes.
  if (std::fabs(det) < 1e-20f) return {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // For scale (2, 1, 1) the cofactors are 1, 2, 2 and the determinant 2, so normals are scaled by
  // (0.5, 1, 1), which keeps them upright on the stretched surface.
  float k = 1 / det;
  // Column-major: column j holds row entries (0..2, j).
  return {c00 * k, c10 * k, c20 * k, c01 * k, c11 * k, c21 * k, c02 * k, c12 * k, c22 * k};
}

Vec3 Translation(const Mat4& m) { return {m.At(0, 3), m.At(1, 3), m.At(2, 3)}; }

// Sets blending and depth writing as a pair. Blended things are still tested against the depth
// buffer but leave no depth behind, so one does not cut out another drawn after it. glClear obeys
// the depth mask too, which is why drawing passes end by going back to Opaque.
void SetBlend(BlendMode mode) {
  switch (mode) {
    case BlendMode::Opaque:
      glDisable(GL_BLEND);
      glDepthMask(GL_TRUE);
      return;
    case BlendMode::Alpha:
      glEnable(GL_BLEND);
      // Colour and alpha have separate factors so that the target's alpha adds up as coverage: 0.5
      // over 0.5 gives 0.75, where the colour factors would give 0.5.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glDepthMask(GL_FALSE);
      return;
    case BlendMode::Additive:
      glEnable(GL_BLEND);
      // Light is added to the colour; the target's alpha stays as it was.
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      glDepthMask(GL_FALSE);
      return;
  }
}

// Borrows the component from the scene and so is good for the current frame alone. The model
// matrix is kept because Collect has already worked it out on its way down the tree.
struct MeshDraw {
  const MeshRenderer* renderer;
  Mat4 model;
};

// A run of vertex-coloured triangles in the frame's one buffer of them.
struct ColoredBatch {
  // Both count vertices, not triangles or bytes, as glDrawArrays wants them. They are indices
  // rather than pointers because the vector may move its storage while later batches are added.
  std::size_t first = 0, count = 0;
  GLuint texture = 0;
  Color tint;
  BlendMode blend = BlendMode::Alpha;
};

// What is drawn after the opaque meshes, far to near.
struct BlendedItem {
  // Distance along the camera's forward direction, not in a straight line: a thing 4 ahead and 3
  // to the side has depth 4, not 5.
  float depth;
  // Each item has one of these three pointers set. The batch stays empty for a mesh, and for the
  // others until the items are sorted.
  const MeshDraw* mesh = nullptr;
  const ParticleSystem* particles = nullptr;
  const TrailRenderer* trail = nullptr;
  ColoredBatch batch;
};

// What one walk of the scene found. DrawScene keeps pointers to elements of meshes, so nothing may
// be added to that vector once the walk is over.
struct SceneItems {
  std::vector<MeshDraw> meshes;
  std::vector<const ParticleSystem*> particles;
  std::vector<const TrailRenderer*> trails;
  const Light* light = nullptr;
};

// Walks the tree depth first and multiplies the matrices on the way down, so each node's world
// matrix is computed once. An inactive or destroyed node ends the walk there, which hides its
// whole subtree, while a disabled component is skipped alone.
void Collect(const Node& node, const Mat4& parentWorld, SceneItems& items) {
  if (!node.ActiveSelf() || node.Destroyed()) return;
  Mat4 world = parentWorld * Mat4::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
  for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
    const Component& c = node.ComponentAt(i);
    if (!c.Enabled() || c.Destroyed()) continue;
    if (auto* r = dynamic_cast<const MeshRenderer*>(&c)) {
      // DrawMesh and the sorting in DrawScene read both pointers without asking, so an incomplete
      // renderer must be dropped here.
      if (r->mesh && r->material) items.meshes.push_back({r, world});
    } else if (auto* p = dynamic_cast<const ParticleSystem*>(&c)) {
      items.particles.push_back(p);
    } else if (auto* t = dynamic_cast<const TrailRenderer*>(&c)) {
      items.trails.push_back(t);
    } else if (auto* l = dynamic_cast<const Light*>(&c)) {
      // One light serves the whole scene: the first enabled one in tree order, parents before
      // their children.
      if (!items.light) items.light = l;
    }
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) Collect(node.Child(i), world, items);
}

// The camera, light and fog values that stay the same for a whole scene, worked out once at the
// start of DrawScene. If no light is found its colour stays black, leaving the ambient light.
struct View {
  Mat4 projection;
  Mat4 viewProjection;
  Vec3 position, right, up, forward;
  Quat rotation;
  Vec3 lightDirection{0, -1, 0};
  Color lightColor{0, 0, 0, 1};
  Color ambient;
  Color fog{0, 0, 0, 0};  // colour, and density in a
  float time = 0;
};

}  // namespace

struct Renderer::Impl {
  explicit Impl(Log& l) : log(l) {}

  Log& log;
  GlPrograms programs;
  std::unique_ptr<GpuCache> cache;
  FrameTarget target;
  GLuint repeatSampler = 0, nearestSampler = 0, clampSampler = 0;
  // Core-profile GL refuses to draw without a vertex array bound, even when the shader reads no
  // vertex data, as with the sky's triangle.
  GLuint emptyVao = 0;
  GLuint coloredVao = 0, coloredVbo = 0;
  GLuint uiVao = 0, uiVbo = 0;
  ImageRef softDot;
  RenderStats stats;
  // Never reset, so a target that is refused frame after frame is logged once.
  bool targetErrorLogged = false;
  bool deferMipsThisFrame = false;
  int glErrorsLogged = 0;
  // Scratch space kept between frames: clear() leaves the capacity, so steady frames need no new
  // allocation.
  std::vector<ColoredVertex> colored;
  std::vector<UiVertex> ui;

  void DrawScene(Engine& engine, const Camera& camera, int width, int height);
  void DrawSky(const Material& sky, const View& view);
  void DrawMesh(const MeshDraw& draw, const View& view);
  ColoredBatch BuildParticles(const ParticleSystem& system, const View& view);
  ColoredBatch BuildTrail(const TrailRenderer& trail, const View& view, double now);
  void DrawColored(const ColoredBatch& batch, const View& view);
  void DrawUi(const UiDrawList& list, int width, int height);
};

// Builds the programs first, as nothing can be drawn without them, then makes the samplers and the
// vertex arrays whose attribute layouts stay fixed for the renderer's life.
Renderer::Renderer(Log& log) : impl_(std::make_unique<Impl>(log)) {
  Impl& r = *impl_;
  if (!r.programs.Build(log)) {
    // A constructor that throws gets no destructor call, so the programs that did build must be
    // given back here.
    r.programs.Release();
    throw std::runtime_error("the graphics driver could not build the renderer's shaders");
  }
  r.cache = std::make_unique<GpuCache>(log);
  glGenSamplers(1, &r.repeatSampler);
  glSamplerParameteri(r.repeatSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(r.repeatSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  // Bilinear within the nearest mipmap: half the texel reads of blending two
  // mipmaps, which a GPU-less machine (llvmpipe) feels on every pixel.
  glSamplerParameteri(r.repeatSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(r.repeatSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Far texels picked rather than blended: one read a pixel.
  glGenSamplers(1, &r.nearestSampler);
  glSamplerParameteri(r.nearestSampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glSamplerParameteri(r.nearestSampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glSamplerParameteri(r.nearestSampler, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(r.nearestSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // UI images and particle dots must not bleed in from their opposite edge.
  glGenSamplers(1, &r.clampSampler);
  glSamplerParameteri(r.clampSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(r.clampSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glSamplerParameteri(r.clampSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glSamplerParameteri(r.clampSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);

  glGenVertexArrays(1, &r.emptyVao);

  glGenVertexArrays(1, &r.coloredVao);
  glGenBuffers(1, &r.coloredVbo);
  // The vertex array records the buffer bound at the moment of each glVertexAttribPointer call.
  // Array and buffer must therefore be bound before the pointers are set, and later draws need to
  // bind just the array.
  glBindVertexArray(r.coloredVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.coloredVbo);
  const GLsizei coloredStride = sizeof(ColoredVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, coloredStride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, coloredStride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, coloredStride, reinterpret_cast<const void*>(5 * sizeof(float)));

  glGenVertexArrays(1, &r.uiVao);
  glGenBuffers(1, &r.uiVbo);
  glBindVertexArray(r.uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, r.uiVbo);
  const GLsizei uiStride = sizeof(UiVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<const void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  r.softDot = MakeSoftDot(32);
  // One throwaway draw now: the driver sets up its drawing machinery while
  // the window is being made (its one-time allocations stay with the
  // driver) instead of in the middle of the first frame.
  r.target.Bind(1, 1);
  glUseProgram(r.programs.unlit.id);
  glBindVertexArray(r.emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  // Waits for the draw to be carried out; otherwise the driver could put its setup off until the
  // first real frame.
  glFinish();
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Deletes GL objects by their names, so the context they were made in must still be current.
Renderer::~Renderer() {
  Impl& r = *impl_;
  r.cache.reset();
  r.programs.Release();
  glDeleteSamplers(1, &r.repeatSampler);
  glDeleteSamplers(1, &r.nearestSampler);
  glDeleteSamplers(1, &r.clampSampler);
  glDeleteVertexArrays(1, &r.emptyVao);
  glDeleteVertexArrays(1, &r.coloredVao);
  glDeleteBuffers(1, &r.coloredVbo);
  glDeleteVertexArrays(1, &r.uiVao);
  glDeleteBuffers(1, &r.uiVbo);
}

void Renderer::Render(Engine& engine, int width, int height) {
  Impl& r = *impl_;
  // Reset before anything can fail: a frame that is not drawn reports zeros instead of the numbers
  // of the one before.
  r.stats = {};
  // Images the frame before drew without their mip levels get them now.
  if (!r.deferMipsThisFrame) r.cache->MakePendingMips();
  // A minimized window can be 0 pixels wide or high, and DrawScene divides width by height.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (!r.target.Bind(width, height)) {
    if (!r.targetErrorLogged) {
      r.log.Error("The graphics driver refused a " + std::to_string(width) + "x" + std::to_string(height) +
                  " frame buffer; nothing is drawn");
      r.targetErrorLogged = true;
    }
    return;
  }
  glViewport(0, 0, width, height);
  // Clearing obeys the scissor rectangle and the depth mask, so both are opened up before glClear,
  // whatever was drawn last.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CW);  // fronts run clockwise (engine/render/mesh.h)
  Camera* camera = FindMainCamera(engine.GetScene());
  Color background = camera ? camera->background : Color{0, 0, 0, 1};
  glClearColor(background.r, background.g, background.b, 1);
  glClearDepth(1);
  // A sky fills every pixel nothing else covers, and a camera inside a
  // closed scene sees nothing but it: then only depth needs clearing.
  const Material* sky = engine.GetRenderSettings().sky.get();
  // DrawScene tests the sky in the same way. Should the two tests drift apart, pixels would keep
  // the last frame's colours. Without a camera nothing is drawn but the UI, so the colour is
  // cleared to black.
  bool covered = camera && ((sky && sky->shader == Shader::Sky) || !camera->clearsColor);
  // Depth and stencil go together: clearing the depth of a packed
  // depth-stencil buffer alone must keep the stencil bits, which a driver
  // drawing on the CPU (llvmpipe) does pixel by pixel on this thread.
  glClearStencil(0);
  GLbitfield depth = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  glClear(covered ? depth : (GL_COLOR_BUFFER_BIT | depth));
  if (camera) r.DrawScene(engine, *camera, width, height);
  r.DrawUi(engine.GetUiDrawList(), width, height);
  r.cache->Collect();
  // The request holds for one drawn frame. The next Render finds the flag down and makes the
  // levels that were put off.
  if (r.deferMipsThisFrame) {
    r.deferMipsThisFrame = false;
    r.cache->DeferMips(false);
  }
  glBindVertexArray(0);
  glUseProgram(0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // GL may hold several error flags and hands out one per call, so they are read until none is
  // left; a leftover would be blamed on the next frame. After five messages the rest are dropped
  // in silence.
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    if (r.glErrorsLogged < 5) {
      r.log.Error("GL error " + std::to_string(error) + " while drawing a frame");
      ++r.glErrorsLogged;
    }
  }
}

// Runs in passes: gather, opaque meshes near to far, sky, then meshes, particles and trails that
// blend, far to near. The blended pass comes last because it mixes with the colours already in the
// target and is tested against the depth the opaque pass left.
void Renderer::Impl::DrawScene(Engine& engine, const Camera& camera, int width, int height) {
  const Node& camNode = camera.GetNode();
  View view;
  view.rotation = camNode.Rotation();
  view.position = camNode.Position();
  view.right = view.rotation * Vec3::Right();
  view.up = view.rotation * Vec3::Up();
  view.forward = view.rotation * Vec3::Forward();
  view.projection = camera.ProjectionMatrix(static_cast<float>(width) / static_cast<float>(height));
  // Matrices apply from right to left: world to camera first, then to the screen.
  view.viewProjection = view.projection * camera.ViewMatrix();
  view.time = static_cast<float>(engine.GetClock().Time());
  const RenderSettings& settings = engine.GetRenderSettings();
  view.ambient = settings.ambientLight;
  // A negative density would make exp(-density × d) grow with distance, so it counts as no fog.
  view.fog = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, std::max(settings.fogDensity, 0.0f)};

  SceneItems items;
  const Scene& scene = engine.GetScene();
  for (std::size_t i = 0; i < scene.RootCount(); ++i) Collect(scene.Root(i), Mat4::Identity(), items);
  if (items.light) {
    // The light shines along its node's forward axis; where the node stands plays no part.
    view.lightDirection = items.light->GetNode().Forward();
    float k = items.light->intensity;
    view.lightColor = {items.light->color.r * k, items.light->color.g * k, items.light->color.b * k, 1};
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Opaque things near to far, so what is hidden behind them is rejected
  // by the depth test before it is shaded; the sky comes after them and
  // only fills what they left.
  std::vector<std::pair<float, const MeshDraw*>> opaque;
  std::vector<BlendedItem> blended;
  for (const MeshDraw& draw : items.meshes) {
    // Measured to the mesh's origin, not to its nearest point. For opaque meshes a poor order
    // costs some shading but not correctness; for blended ones it decides which covers which.
    float depth = Dot(Translation(draw.model) - view.position, view.forward);
    if (draw.renderer->material->blend == BlendMode::Opaque) {
      opaque.emplace_back(depth, &draw);
    } else {
      blended.push_back({depth, &draw, nullptr, nullptr, {}});
    }
  }
  // Sky meshes last among them: they only show where nothing else is.
  auto skyLast = [](const std::pair<float, const MeshDraw*>& a, const std::pair<float, const MeshDraw*>& b) {
    // When just one of the two is a sky mesh the other goes first, whatever their depths; two of a
    // kind are compared by depth.
    bool skyA = a.second->renderer->material->shader == Shader::Sky;
    bool skyB = b.second->renderer->material->shader == Shader::Sky;
    if (skyA != skyB) return skyB;
    return a.first < b.first;
  };
  // Stable, so meshes at equal depth keep the scene's order from frame to frame instead of
  // swapping and flickering.
  std::stable_sort(opaque.begin(), opaque.end(), skyLast);
  for (const auto& [depth, draw] : opaque) DrawMesh(*draw, view);
  if (settings.sky && settings.sky->shader == Shader::Sky) DrawSky(*settings.sky, view);
  // Hand the opaque part over now: a driver that draws on the CPU
  // (llvmpipe) then draws it on its threads while this thread goes on to
  // the blended part and the UI, instead of doing it all at the end.
  glFlush();

  for (const ParticleSystem* p : items.particles) {
    if (p->Particles().empty()) continue;
    // A system takes its place among the blended items as a whole, by its node's position; its
    // particles are sorted among themselves in BuildParticles. Two systems that overlap in depth
    // are therefore not interleaved.
    BlendedItem item{Dot(p->GetNode().Position() - view.position, view.forward), nullptr, nullptr, nullptr, {}};
    item.particles = p;
    blended.push_back(item);
  }
  for (const TrailRenderer* t : items.trails) {
    // BuildTrail divides ages by this time, so it must be above zero.
    if (t->time <= 0) continue;
    BlendedItem item{Dot(t->GetNode().Position() - view.position, view.forward), nullptr, nullptr, nullptr, {}};
    item.trail = t;
    blended.push_back(item);
  }
  std::stable_sort(blended.begin(), blended.end(),
                   [](const BlendedItem& a, const BlendedItem& b) { return a.depth > b.depth; });
  // Every particle and trail vertex of the frame goes up in one buffer,
  // once: refilling a buffer that a draw of the same frame still uses
  // would make the driver finish that draw first.
  double now = engine.GetClock().Time();
  colored.clear();
  // Runs after the sort, so the batches lie in the buffer in the order they are drawn.
  for (BlendedItem& item : blended) {
    if (item.particles) item.batch = BuildParticles(*item.particles, view);
    if (item.trail) item.batch = BuildTrail(*item.trail, view, now);
  }
  // The upload has to wait until the last batch is built and come before the first draw, since
  // each batch is a range of this buffer.
  if (!colored.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, coloredVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(colored.size() * sizeof(ColoredVertex)), colored.data(),
                 GL_STREAM_DRAW);
  }
  for (const BlendedItem& item : blended) {
    if (item.mesh) DrawMesh(*item.mesh, view);
    // A batch can end up empty, when all its particles are too near the camera or a trail has
    // fewer than two samples.
    if (item.batch.count > 0) DrawColored(item.batch, view);
  }
  // Leaves depth writing on and culling off for whatever draws next.
  SetBlend(BlendMode::Opaque);
  glDisable(GL_CULL_FACE);
}

// Draws a single triangle that spans the screen, with no vertex data behind it.
void Renderer::Impl::DrawSky(const Material& sky, const View& view) {
  const GlProgram& program = programs.sky;
  // At the far plane, behind everything drawn so far: only the pixels
  // nothing covered pass the depth test.
  glEnable(GL_DEPTH_TEST);
  // The far plane's depth equals the 1 the buffer was cleared to, so a strict less-than would
  // reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Opaque);
  // Must come after SetBlend, whose Opaque mode has just turned depth writing on. It goes back on
  // at the end of the method.
  glDepthMask(GL_FALSE);
  glUseProgram(program.id);
  // The camera's position is left out, so walking does not bring the sky nearer: it turns with the
  // view but stays endlessly far. The inverse leads from a place on the screen back to a direction
  // in the world.
  Mat4 rotationOnly = view.projection * Mat4::Rotation(view.rotation.Inverse());
  glUniformMatrix4fv(program.inverseViewProjection, 1, GL_FALSE, rotationOnly.Inverse().m.data());
  glUniform4f(program.color, sky.color.r, sky.color.g, sky.color.b, sky.color.a);
  glUniform4f(program.textureTransform, sky.textureScale.x, sky.textureScale.y, sky.textureOffset.x,
              sky.textureOffset.y);
  glUniform1f(program.layer, sky.mainTexture ? 1.0f : 0.0f);
  program.SetParameters(sky);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache->Texture(sky.mainTexture));
  glBindSampler(0, repeatSampler);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats.drawCalls;
  ++stats.triangles;
  glDepthMask(GL_TRUE);
}

// Sets every uniform and state it depends on anew for each mesh, so meshes can be drawn in any
// order and between particle batches without inheriting the settings of the draw before.
void Renderer::Impl::DrawMesh(const MeshDraw& draw, const View& view) {
  const Material& material = *draw.renderer->material;
  const GpuMesh* mesh = cache->MeshFor(draw.renderer->mesh);
  // The cache may have no GPU copy to give; the mesh is then left out and not counted.
  if (!mesh) return;
  const GlProgram& program = programs.ForMesh(material.shader, material.mainTexture != nullptr);
  glUseProgram(program.id);
  glUniformMatrix4fv(program.model, 1, GL_FALSE, draw.model.m.data());
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
  // Normals need their own matrix because the model matrix would tilt them under uneven scale.
  std::array<float, 9> normal = NormalMatrix(draw.model);
  glUniformMatrix3fv(program.normalMatrix, 1, GL_FALSE, normal.data());
  glUniform4f(program.textureTransform, material.textureScale.x, material.textureScale.y,
              material.textureOffset.x, material.textureOffset.y);
  glUniform1f(program.time, view.time);
  glUniform4f(program.color, material.color.r, material.color.g, material.color.b, material.color.a);
  glUniform3f(program.lightDirection, view.lightDirection.x, view.lightDirection.y, view.lightDirection.z);
  glUniform3f(program.lightColor, view.lightColor.r, view.lightColor.g, view.lightColor.b);
  glUniform3f(program.ambient, view.ambient.r, view.ambient.g, view.ambient.b);
  glUniform3f(program.cameraPosition, view.position.x, view.position.y, view.position.z);
  glUniform3f(program.cameraRight, view.right.x, view.right.y, view.right.z);
  glUniform3f(program.cameraUp, view.up.x, view.up.y, view.up.z);
  glUniform4f(program.fog, view.fog.r, view.fog.g, view.fog.b, view.fog.a);
  glUniform1f(program.twoSided, material.doubleSided ? 1.0f : 0.0f);
  glUniform1f(program.layer, material.mainTexture ? 1.0f : 0.0f);
  program.SetParameters(material);
  SetBlend(material.blend);
  // Culling drops the triangles that face away, by the clockwise winding set in Render. A
  // double-sided material has to show them.
  if (material.doubleSided) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, cache->Texture(material.mainTexture));
  glBindSampler(0, material.minify == TextureMinify::Nearest ? nearestSampler : repeatSampler);
  glBindVertexArray(mesh->vao);
  // The index buffer belongs to the bound vertex array, so the null pointer means an offset of 0
  // into it. Indices are 32-bit.
  glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats.drawCalls;
  stats.triangles += static_cast<std::size_t>(mesh->indexCount / 3);
}

// Draws one range of the shared buffer. The depth test is still on from the passes before, so
// solid things hide the dots and ribbons behind them.
void Renderer::Impl::DrawColored(const ColoredBatch& batch, const View& view) {
  const GlProgram& program = programs.colored;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, view.viewProjection.m.data());
  glUniform4f(program.color, batch.tint.r, batch.tint.g, batch.tint.b, batch.tint.a);
  SetBlend(batch.blend);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, batch.texture);
  glBindSampler(0, clampSampler);
  glBindVertexArray(coloredVao);
  // The offset is given in vertices, which lets all batches use the one vertex array without
  // setting its pointers again.
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
  ++stats.drawCalls;
  stats.triangles += batch.count / 3;
}

ColoredBatch Renderer::Impl::BuildParticles(const ParticleSystem& system, const View& view) {
  const std::vector<Particle>& particles = system.Particles();
  const Material* material = system.material.get();
  BlendMode blend = material ? material->blend : BlendMode::Alpha;
  // Indices are sorted instead of particles: the system is read-only here, and moving an index is
  // cheaper than moving a whole particle.
  std::vector<std::size_t> order(particles.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Only alpha blending depends on the order; added light sums up the same either way, and opaque
  // dots are sorted out by the depth buffer.
  if (blend == BlendMode::Alpha) {
    // Far to near, so nearer dots cover farther ones.
    std::vector<float> depth(particles.size());
    for (std::size_t i = 0; i < particles.size(); ++i) depth[i] = Dot(particles[i].position - view.position, view.forward);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
  }
  ColoredBatch batch;
  batch.first = colored.size();
  // Two triangles, six vertices a particle. This is an upper bound, as the near fade may skip
  // some.
  colored.reserve(colored.size() + order.size() * 6);
  float nearFade = system.nearFade;
  for (std::size_t index : order) {
    const Particle& p = particles[index];
    Color c = system.ColorOf(p);
    if (nearFade > 0) {
      float depth = Dot(p.position - view.position, view.forward);
      // With nearFade 0.5 a particle at depth 0.4 is skipped, one at 0.75 has half its alpha and
      // from 1.0 on it shows in full. Particles behind the camera have negative depth and are
      // skipped too.
      if (depth < nearFade) continue;
      c.a *= Clamp01((depth - nearFade) / nearFade);
    }
    float half = system.SizeOf(p) * 0.5f;
    Vec3 tl, tr, br, bl;
    switch (system.alignment) {
      case ParticleAlignment::Velocity: {
        // At 10 units a second and a stretch of 0.05 the streak is 0.5 long. The drift is added
        // because Simulate moves particles by it as well.
        Vec3 motion = (p.velocity + system.drift) * system.stretch;
        // At right angles to both the motion and the line to the camera, so the streak turns its
        // broad side to the viewer.
        Vec3 side = Cross(motion, view.position - p.position);
        // A particle at rest, or one flying straight along the line of sight, has no usable side
        // direction and falls through to the square dot.
        if (motion.SqrMagnitude() > 1e-10f && side.SqrMagnitude() > 1e-12f) {
          side = side.Normalized() * half;
          // From the head (where it is) back along where it came from.
          Vec3 head = p.position, tail = p.position - motion;
          tl = tail - side;
          tr = tail + side;
          br = head + side;
          bl = head - side;
          break;
        }
        [[fallthrough]];
      }
      case ParticleAlignment::Camera: {
        Vec3 r = view.right * half, u = view.up * half;
        tl = p.position - r + u;
        tr = p.position + r + u;
        br = p.position + r - u;
        bl = p.position - r - u;
        break;
      }
      case ParticleAlignment::Ground: {
        // The corners follow the world's x and z axes, so the square stays level and does not turn
        // with the camera.
        Vec3 r{half, 0, 0}, f{0, 0, half};
        tl = p.position - r + f;
        tr = p.position + r + f;
        br = p.position + r - f;
        bl = p.position - r - f;
        break;
      }
    }
    auto vertex = [&](Vec3 at, float tu, float tv) {
      colored.push_back({at.x, at.y, at.z, tu, tv, c.r, c.g, c.b, c.a});
    };
    vertex(tl, 0, 0);
    vertex(tr, 1, 0);
    vertex(br, 1, 1);
    // The second triangle repeats the corners on the shared diagonal, as the buffer is drawn
    // without indices.
    vertex(tl, 0, 0);
    vertex(br, 1, 1);
    vertex(bl, 0, 1);
  }
  batch.count = colored.size() - batch.first;
  // Without a material the dot built in the constructor is used; a material brings its own
  // texture, even if that is null.
  batch.texture = cache->Texture(material ? material->mainTexture : softDot);
  batch.tint = material ? material->color : Color{};
  batch.blend = blend;
  return batch;
}

// Builds a flat ribbon facing the camera from the trail's points, which run from oldest to newest,
// and ends it at the node itself. Each sample gets a left and a right edge point, and neighbouring
// samples are joined by two triangles.
ColoredBatch Renderer::Impl::BuildTrail(const TrailRenderer& trail, const View& view, double now) {
  struct Sample {
    Vec3 position;
    float age;
  };
  std::vector<Sample> samples;
  for (const TrailRenderer::Point& p : trail.Points()) {
    // Subtracted as doubles before narrowing: after hours of play a float clock would be too
    // coarse for the small differences between points.
    auto age = static_cast<float>(now - p.time);
    if (age <= trail.time) samples.push_back({p.position, age});
  }
  Vec3 head = trail.GetNode().Position();
  // The last recorded point may lag behind the node, so the node's position closes the gap. If the
  // two coincide it is left out, as a segment without length has no direction.
  if (samples.empty() || Distance(samples.back().position, head) > 1e-5f) samples.push_back({head, 0});
  ColoredBatch batch;
  // One sample makes no ribbon; the empty batch is skipped by DrawScene.
  if (samples.size() < 2) return batch;
  batch.first = colored.size();
  std::vector<Vec3> left(samples.size()), right(samples.size());
  std::vector<Color> colors(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The direction at a sample runs from its neighbour before to the one after, which smooths the
    // bends; at the two ends the sample stands in for the missing neighbour.
    Vec3 before = samples[i > 0 ? i - 1 : i].position;
    Vec3 after = samples[i + 1 < samples.size() ? i + 1 : i].position;
    Vec3 toCamera = view.position - samples[i].position;
    Vec3 side = Cross(after - before, toCamera).Normalized();
    // A proper side has length 1. Anything much shorter means the ribbon points at the camera or
    // stands still there, and the camera's right gives it some width.
    if (side.SqrMagnitude() < 0.5f) side = view.right;
    // 0 at the fresh head and 1 where the trail expires, so the start width and colour belong to
    // the head. A sample 0.5 s old in a 2 s trail stands at 0.25.
    float f = Clamp01(samples[i].age / trail.time);
    float width = Lerp(trail.startWidth, trail.endWidth, f);
    left[i] = samples[i].position - side * (width * 0.5f);
    right[i] = samples[i].position + side * (width * 0.5f);
    colors[i] = {Lerp(trail.startColor.r, trail.endColor.r, f), Lerp(trail.startColor.g, trail.endColor.g, f),
                 Lerp(trail.startColor.b, trail.endColor.b, f), Lerp(trail.startColor.a, trail.endColor.a, f)};
  }
  auto vertex = [&](Vec3 at, float u, float v, Color c) {
    colored.push_back({at.x, at.y, at.z, u, v, c.r, c.g, c.b, c.a});
  };
  for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
    // The texture runs by sample number, not by length: 0 at the oldest and 1 at the head, in
    // steps of 0.25 with five samples.
    float u0 = static_cast<float>(i) / static_cast<float>(samples.size() - 1);
    float u1 = static_cast<float>(i + 1) / static_cast<float>(samples.size() - 1);
    // Neighbouring quads use the same edge points where they meet, so no gap opens in a bend.
    vertex(left[i], u0, 0, colors[i]);
    vertex(left[i + 1], u1, 0, colors[i + 1]);
    vertex(right[i + 1], u1, 1, colors[i + 1]);
    vertex(left[i], u0, 0, colors[i]);
    vertex(right[i + 1], u1, 1, colors[i + 1]);
    vertex(right[i], u0, 1, colors[i]);
  }
  const Material* material = trail.material.get();
  batch.count = colored.size() - batch.first;
  batch.texture = cache->Texture(material ? material->mainTexture : nullptr);
  batch.tint = material ? material->color : Color{};
  batch.blend = material ? material->blend : BlendMode::Alpha;
  return batch;
}

// Turns the quads into triangles and draws them in list order, later ones over earlier ones. Only
// neighbours in the list with the same texture and clip share a draw call; gathering more widely
// would change which quad covers which.
void Renderer::Impl::DrawUi(const UiDrawList& list, int width, int height) {
  if (list.quads.empty()) return;
  struct Batch {
    GLuint texture;
    bool clipped;
    PixelRect clip;
    std::size_t first, count;
  };
  std::vector<Batch> batches;
  ui.clear();
  for (const UiQuad& q : list.quads) {
    if (q.rect.width <= 0 || q.rect.height <= 0) continue;
    GLuint texture = cache->Texture(q.image);
    // The clip rectangles are compared just for clipped quads, so leftover values in unclipped
    // ones do not split a batch.
    bool sameClip = !batches.empty() && batches.back().clipped == q.clipped &&
                    (!q.clipped || (batches.back().clip.x == q.clip.x && batches.back().clip.y == q.clip.y &&
                                    batches.back().clip.width == q.clip.width &&
                                    batches.back().clip.height == q.clip.height));
    if (batches.empty() || batches.back().texture != texture || !sameClip) {
      batches.push_back({texture, q.clipped, q.clip, ui.size(), 0});
    }
    float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
    Color c = q.color;
    // Rotation is about the quad's centre, so the corners are turned as offsets from it. With y
    // pointing up, positive angles go counter-clockwise: at 90 degrees the right edge becomes the
    // top.
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    float cosA = 1, sinA = 0;
    if (q.rotation != 0) {
      cosA = std::cos(q.rotation * kDegToRad);
      sinA = std::sin(q.rotation * kDegToRad);
    }
    // The quad's top edge shows the region's top (v0).
    auto vertex = [&](float x, float y, float u, float v) {
      float dx = x - cx, dy = y - cy;
      ui.push_back({cx + dx * cosA - dy * sinA, cy + dx * sinA + dy * cosA, u, v, c.r, c.g, c.b, c.a});
    };
    vertex(x0, y1, q.u0, q.v0);
    vertex(x1, y1, q.u1, q.v0);
    vertex(x1, y0, q.u1, q.v1);
    vertex(x0, y1, q.u0, q.v0);
    vertex(x1, y0, q.u1, q.v1);
    vertex(x0, y0, q.u0, q.v1);
    batches.back().count += 6;
  }
  // The list had quads, but none with a size above zero.
  if (ui.empty()) return;
  const GlProgram& program = programs.ui;
  glUseProgram(program.id);
  glUniform2f(program.screenSize, static_cast<float>(width), static_cast<float>(height));
  glUniform4f(program.color, 1, 1, 1, 1);
  // The UI has no depth of its own and must cover the scene, however near that is.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  SetBlend(BlendMode::Alpha);
  glActiveTexture(GL_TEXTURE0);
  glBindSampler(0, clampSampler);
  glBindVertexArray(uiVao);
  glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(ui.size() * sizeof(UiVertex)), ui.data(), GL_STREAM_DRAW);
  for (const Batch& b : batches) {
    if (b.clipped) {
      // The edges are rounded rather than the size, so clips that touch still touch in whole
      // pixels: x 10.4 with width 10.4 covers 10 to 21, and a neighbour starting at 20.8 begins at
      // 21.
      auto x0 = static_cast<GLint>(std::lround(b.clip.x));
      auto y0 = static_cast<GLint>(std::lround(b.clip.y));
      auto x1 = static_cast<GLint>(std::lround(b.clip.x + b.clip.width));
      auto y1 = static_cast<GLint>(std::lround(b.clip.y + b.clip.height));
      // Nothing would show through an empty clip, and glScissor rejects negative sizes as an
      // error.
      if (x1 <= x0 || y1 <= y0) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, b.texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
    ++stats.drawCalls;
    stats.triangles += b.count / 3;
  }
  // A scissor left on would also cut the copy to the window in Present.
  glDisable(GL_SCISSOR_TEST);
  SetBlend(BlendMode::Opaque);
}

// Takes effect at once in the cache, so textures uploaded before the next Render are covered as
// well. If that frame cannot be drawn for want of a target, the request stays up for the one
// after.
void Renderer::DeferMipsOfNextFrame() {
  impl_->deferMipsThisFrame = true;
  impl_->cache->DeferMips(true);
}

// Copies the finished frame to the window and may be called again without a new Render. The
// picture is stretched to the window's size, whatever the proportions.
void Renderer::Present(int windowWidth, int windowHeight) {
  const FrameTarget& target = impl_->target;
  if (!target.Framebuffer()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // At equal sizes each pixel is copied exactly; otherwise linear filtering softens the scaling.
  bool sameSize = windowWidth == target.Width() && windowHeight == target.Height();
  glBlitFramebuffer(0, 0, target.Width(), target.Height(), 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                    sameSize ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads the last frame back into memory. The call has to wait until the GPU has finished drawing
// it, so it is costly in a running game. Without a target the image comes back empty.
Image Renderer::ReadFrame() const {
  const FrameTarget& target = impl_->target;
  Image image;
  if (!target.Framebuffer()) return image;
  int w = target.Width(), h = target.Height();
  auto rowBytes = static_cast<std::size_t>(w) * 4;
  std::vector<std::uint8_t> raw(rowBytes * static_cast<std::size_t>(h));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target.Framebuffer());
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  image.width = w;
  image.height = h;
  std::vector<std::uint8_t>& out = image.Rgba();
  out.resize(raw.size());
  // The GL's rows start at the bottom; an image's at the top.
  for (int y = 0; y < h; ++y) {
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(h - 1 - y) * rowBytes),
                rowBytes, out.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
  }
  // Every fourth byte is alpha. What blending left there is of no use in a finished picture, which
  // has to be opaque.
  for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  return image;
}

void Renderer::Finish() { glFinish(); }

RenderStats Renderer::LastFrameStats() const { return impl_->stats; }

}  // namespace kv
