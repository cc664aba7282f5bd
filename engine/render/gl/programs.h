// The renderer's shader programs (private to the renderer: GL types here).
//
// One GL path: GLSL 3.30 core for every program. Each mesh shader of a
// material is one program; uniforms whose names begin with "_" are the
// material's named parameters and are set from it on every draw (unset
// ones to zero), so a shader reads exactly the parameters it declares.
#pragma once

#include <epoxy/gl.h>

#include <string>
#include <vector>

#include "engine/render/material.h"

namespace kv {

class Log;

struct GlProgram {
  GLuint id = 0;
  struct Parameter {
    std::string name;
    GLint location = -1;
    GLenum type = GL_FLOAT;
  };
  std::vector<Parameter> parameters;
  // The renderer's own uniforms; -1 where the program has none.
  GLint model = -1, viewProjection = -1, normalMatrix = -1, textureTransform = -1, time = -1;
  GLint color = -1, lightDirection = -1, lightColor = -1, ambient = -1;
  GLint inverseViewProjection = -1, screenSize = -1;
  GLint cameraPosition = -1, cameraRight = -1, cameraUp = -1, fog = -1, twoSided = -1, layer = -1;

  // Sets every named parameter the program declares from `material`.
  void SetParameters(const Material& material) const;
};

struct GlPrograms {
  GlProgram lit, unlit, flag, billboard, sky;
  // Lit and Unlit for materials without a texture: no texture read at all.
  GlProgram litPlain, unlitPlain;
  // The sky seen through a mesh (a dome over a stadium) instead of behind
  // the whole screen.
  GlProgram skyMesh, skyMeshPlain;
  // Vertex-coloured, textured triangles in world space (particles, trails).
  GlProgram colored;
  // Vertex-coloured, textured triangles in screen pixels (the UI).
  GlProgram ui;

  // Compiles and links all of them; false (with the compiler's message in
  // the log) if any fails.
  bool Build(Log& log);
  void Release();
  const GlProgram& ForMesh(Shader shader, bool textured) const;
};

}  // namespace kv
