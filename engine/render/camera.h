// The camera: the renderer draws the scene as seen from the first active,
// enabled camera in scene order (depth-first), through a perspective with a
// vertical field of view. The camera looks along its node's forward (+z).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/matrix.h"

namespace kv {

class Scene;

class Camera : public Component {
 public:
  // Vertical field of view in degrees; the horizontal one follows from the
  // screen's proportions, so a wider window sees more to the sides.
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  // What the frame shows where nothing is drawn and there is no sky.
  Color background{0.19f, 0.30f, 0.47f, 1};
  // Off for a camera that always sees something in every pixel (inside a
  // stadium under a sky dome): the frame is not filled with the
  // background first, which costs a pass over every pixel.
  bool clearsColor = true;

  // World to the camera's own axes (x right, y up, z forward).
  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  // A world point in screen pixels (origin bottom-left) for a screen of that
  // size; z is the distance in front of the camera (negative: behind it).
  Vec3 WorldToScreenPoint(Vec3 world, Vec2 screenSize) const;
};

// The camera the renderer uses; null when there is none.
Camera* FindMainCamera(const Scene& scene);

}  // namespace kv
