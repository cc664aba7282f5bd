// GPU copies of the scene's images and meshes (private to the renderer).
//
// Keyed by the object's address and checked against a weak reference, so
// an image that is gone and another allocated at the same address are never
// confused; a changed version uploads again. Copies of objects nobody holds
// any more are deleted by Collect, once per frame.
#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/image.h"
#include "engine/render/mesh.h"

namespace kv {

class Log;

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
};

class GpuCache {
 public:
  explicit GpuCache(Log& log);
  ~GpuCache();
  GpuCache(const GpuCache&) = delete;
  GpuCache& operator=(const GpuCache&) = delete;

  // The texture of an image; a white pixel for none (or an empty one).
  GLuint Texture(const std::shared_ptr<const Image>& image);
  GLuint White() const { return white_; }
  // The GPU mesh; null for a mesh that is empty or not valid (logged once).
  const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
  // While on, images are uploaded without their smaller (mip) levels and
  // drawn from the full-size one. Making those levels compiles a shader in
  // a software GL (llvmpipe), a tenth of a second, which a window's first
  // frame need not wait for.
  void DeferMips(bool defer) { deferMips_ = defer; }
  // Makes the mip levels that were left out.
  void MakePendingMips();
  // Deletes the copies of images and meshes that no longer exist.
  void Collect();

 private:
  struct TextureEntry {
    std::weak_ptr<const Image> source;
    std::uint64_t version = 0;
    GLuint id = 0;
    bool mipsPending = false;
  };
  struct MeshEntry {
    std::weak_ptr<const Mesh> source;
    std::uint64_t version = 0;
    bool usable = false;
    GpuMesh gpu;
  };
  // GL's default highest mip level: every level there is.
  static constexpr GLint kAllLevels = 1000;
  static void Upload(GLuint id, const Image& image, bool mips);
  bool Upload(MeshEntry& entry, const Mesh& mesh);
  static void Release(MeshEntry& entry);

  Log& log_;
  GLuint white_ = 0;
  bool deferMips_ = false;
  bool mipsPending_ = false;
  std::unordered_map<const Image*, TextureEntry> textures_;
  std::unordered_map<const Mesh*, MeshEntry> meshes_;
};

}  // namespace kv
