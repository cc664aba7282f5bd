/*
 * Stores a material's named floats and vectors in two separate maps, so one name can exist in
 * both, and builds shared materials with the basic fields filled in.
 */
#include "engine/render/material.h"

namespace kv {

void Material::SetFloat(std::string_view name, float value) {
  // The map compares string views directly, so a string is allocated only when a name is new.
  auto it = floats_.find(name);
  if (it != floats_.end()) {
    it->second = value;
  } else {
    floats_.emplace(std::string(name), value);
  }
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  // A missing name yields the fallback and is not added; HasFloat tells it apart from a stored
  // value that equals the fallback.
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

void Material::SetVector(std::string_view name, Vec4 value) {
  auto it = vectors_.find(name);
  if (it != vectors_.end()) {
    it->second = value;
  } else {
    vectors_.emplace(std::string(name), value);
  }
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const {
  auto it = vectors_.find(name);
  return it == vectors_.end() ? fallback : it->second;
}

bool Material::HasVector(std::string_view name) const { return vectors_.find(name) != vectors_.end(); }

MaterialRef MakeMaterial(Shader shader, Color color, ImageRef texture) {
  auto m = std::make_shared<Material>();
  m->shader = shader;
  m->color = color;
  m->mainTexture = std::move(texture);
  // A waving flag shows both faces, so culling one would leave holes.
  if (shader == Shader::Flag) m->doubleSided = true;
  return m;
}

}  // namespace kv
