// Meshes: triangles in the node's local space, and the procedural shapes
// the game is built from (no model files are shipped).
//
// Conventions: a triangle's front is the side from which its corners run
// clockwise, in the engine's left-handed axes; equivalently the cross
// product (b - a) × (c - a) points out of the front. The renderer draws only
// fronts unless the material is double-sided. Texture coordinates run 0..1,
// u to the right and v downwards: v = 0 is the image's top row, as in the
// UI draw list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render/matrix.h"

namespace kv {

struct Mesh {
  std::vector<Vec3> positions;
  // One per position (or none: the renderer then uses "up").
  std::vector<Vec3> normals;
  // One per position (or none: all zero).
  std::vector<Vec2> uvs;
  // One per position (or none: white); multiplies the material's colour,
  // so one mesh can carry many coloured parts in one draw.
  std::vector<Color> colors;
  // Three per triangle, into positions.
  std::vector<std::uint32_t> indices;
  // Bumped by whoever changes the mesh, so the renderer uploads it again.
  std::uint64_t version = 0;

  void Touch() { ++version; }
  std::size_t TriangleCount() const { return indices.size() / 3; }
  // Indices in range and per-vertex arrays of the right length.
  bool Valid() const;
};

using MeshRef = std::shared_ptr<Mesh>;

// A box of that size, centred on the origin; each face maps the whole texture.
MeshRef MakeBox(Vec3 size);
// A sphere of that radius around the origin; u runs around the y axis, v from
// the top pole to the bottom.
MeshRef MakeSphere(float radius, int segments = 24, int rings = 16);
// A prolate spheroid (the shape of a kicking ball): round in x and y with
// `radius`, stretched along z to `halfLength`; u runs around the z axis.
MeshRef MakeProlateSpheroid(float radius, float halfLength, int segments = 24, int rings = 16);
// A cylinder along y, centred on the origin, with caps.
MeshRef MakeCylinder(float radius, float height, int segments = 20);
// A flat plane in x and z facing up (+y), centred on the origin, divided
// into cells for shaders that bend it; v = 0 at its far (+z) edge.
MeshRef MakePlane(float width, float depth, int cellsX = 1, int cellsZ = 1);
// A flat rectangle in x and y facing back along -z (towards a camera that
// looks along +z at it), centred on the origin; u = 0 at its left (-x) edge.
MeshRef MakeQuad(float width, float height, int cellsX = 1, int cellsY = 1);

// Building one mesh from many parts (a stand, the field's markings), so a
// whole set of static things is one draw.
//
// Adds `part` moved by `transform` (its normals turned with it), each
// vertex coloured `color` times the part's own colour.
void AppendMesh(Mesh& into, const Mesh& part, const Mat4& transform, Color color = {1, 1, 1, 1});
// Adds a flat four-cornered face; the corners run clockwise as seen from
// its front (top-left first). uvMin goes with the top-left corner.
void AppendQuad(Mesh& into, Vec3 topLeft, Vec3 topRight, Vec3 bottomRight, Vec3 bottomLeft, Color color,
                Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});
// Adds a sprite for the Billboard shader: four corners at `centre` that the
// shader spreads to `size` facing the camera. `phase` sets when a flashing
// sprite flashes (0..1).
void AppendSprite(Mesh& into, Vec3 centre, Vec2 size, Color color, Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1},
                  float phase = 0);

}  // namespace kv
