// Draws a mesh with a material at its node's transform.
#pragma once

#include "engine/component.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace kv {

class MeshRenderer : public Component {
 public:
  MeshRenderer() = default;
  MeshRenderer(MeshRef mesh_, MaterialRef material_)
      : mesh(std::move(mesh_)), material(std::move(material_)) {}

  // Either may be null: nothing is drawn.
  MeshRef mesh;
  MaterialRef material;
};

}  // namespace kv
