/*
 * Derives the view and projection matrices from the camera's node and fields on each call, keeping
 * nothing between calls, and chains the two to turn a world point into pixels. It also walks the
 * scene's nodes to find the camera to draw with.
 */
#include "engine/render/camera.h"

#include "engine/node.h"
#include "engine/scene.h"

namespace kv {

Mat4 Camera::ViewMatrix() const {
  const Node& node = GetNode();
  Quat inverse = node.Rotation().Inverse();
  // The right-hand factor applies first: the world is shifted so the camera sits at the origin,
  // then turned back by its rotation.
  return Mat4::Rotation(inverse) * Mat4::Translation(-node.Position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return Mat4::Perspective(fieldOfView, aspect > 0 ? aspect : 1, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, Vec2 screenSize) const {
  Vec3 view = ViewMatrix().TransformPoint(world);
  float aspect = screenSize.y > 0 ? screenSize.x / screenSize.y : 1;
  Vec4 clip = ProjectionMatrix(aspect) * Vec4{view.x, view.y, view.z, 1};
  if (clip.w == 0) return {0, 0, 0};
  float nx = clip.x / clip.w, ny = clip.y / clip.w;
  // Maps -1..1 to pixels: nx = 0.5 on a screen 800 wide gives x = 600.
  return {(nx + 1) * 0.5f * screenSize.x, (ny + 1) * 0.5f * screenSize.y, view.z};
}

namespace {
Camera* FirstCamera(const Node& node) {
  // An inactive or destroyed node rules out its whole subtree, not just its own cameras.
  if (!node.ActiveSelf() || node.Destroyed()) return nullptr;
  for (std::size_t i = 0; i < node.ComponentCount(); ++i) {
    auto* camera = dynamic_cast<Camera*>(&node.ComponentAt(i));
    if (camera && camera->Enabled() && !camera->Destroyed()) return camera;
  }
  for (std::size_t i = 0; i < node.ChildCount(); ++i) {
    if (Camera* c = FirstCamera(node.Child(i))) return c;
  }
  return nullptr;
}
}  // namespace

Camera* FindMainCamera(const Scene& scene) {
  for (std::size_t i = 0; i < scene.RootCount(); ++i) {
    if (Camera* c = FirstCamera(scene.Root(i))) return c;
  }
  return nullptr;
}

}  // namespace kv
