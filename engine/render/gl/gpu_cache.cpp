/*
 * Uploads images and meshes to GL the first time they are asked for and hands back the same GPU
 * objects until the source's version changes. Lookups go by address, then confirm through the weak
 * reference that the entry still belongs to that object. Texture uploads may leave out their mip
 * levels, which MakePendingMips fills in later. Collect drops entries whose source has expired,
 * and the destructor deletes the rest, so a GL context must be current for the cache's whole life.
 */
#include "engine/render/gl/gpu_cache.h"

#include <vector>

#include "engine/log.h"

namespace kv {

GpuCache::GpuCache(Log& log) : log_(log) {
  glGenTextures(1, &white_);
  // White leaves a colour unchanged when multiplied, so a shader that reads a texture also works
  // for a material without one.
  Upload(white_, Image(1, 1, {1, 1, 1, 1}), true);
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : meshes_) Release(entry);
  glDeleteTextures(1, &white_);
}

void GpuCache::Upload(GLuint id, const Image& image, bool mips) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 (the image's top) goes first, so texture coordinate v = 0 is the
  // top row, as the engine's conventions say.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               image.Rgba().data());
  if (mips) {
    // The limit must be raised before generating: a texture uploaded earlier without mips still
    // has it at 0, and no smaller levels would be made.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAllLevels);
    glGenerateMipmap(GL_TEXTURE_2D);
  } else {
    // Only the full-size level for now: with its highest level 0 the
    // texture is complete, and the samplers' mipmap filters read level 0.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  }
}

void GpuCache::MakePendingMips() {
  // The cache-wide flag spares a walk over every texture when nothing was deferred.
  if (!mipsPending_) return;
  mipsPending_ = false;
  for (auto& [key, entry] : textures_) {
    if (!entry.mipsPending) continue;
    entry.mipsPending = false;
    glBindTexture(GL_TEXTURE_2D, entry.id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, kAllLevels);
    glGenerateMipmap(GL_TEXTURE_2D);
  }
}

GLuint GpuCache::Texture(const std::shared_ptr<const Image>& image) {
  // The byte count must match the size exactly, because GL reads width × height × 4 bytes from the
  // pointer: a 2 by 2 image needs 16.
  if (!image || image->Empty() ||
      image->Rgba().size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    return white_;
  }
  TextureEntry& entry = textures_[image.get()];
  // An expired or different source at this address fails the comparison. The entry's GL name is
  // then reused and its contents replaced.
  bool same = entry.id && entry.source.lock() == image;
  if (same && entry.version == image->version) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  Upload(entry.id, *image, !deferMips_);
  entry.mipsPending = deferMips_;
  // Only ever turned on here, so an image uploaded with its mips does not cancel the work still
  // owed to earlier ones.
  mipsPending_ = mipsPending_ || deferMips_;
  entry.source = image;
  entry.version = image->version;
  return entry.id;
}

void GpuCache::Release(MeshEntry& entry) {
  if (entry.gpu.vao) glDeleteVertexArrays(1, &entry.gpu.vao);
  if (entry.gpu.vbo) glDeleteBuffers(1, &entry.gpu.vbo);
  if (entry.gpu.ebo) glDeleteBuffers(1, &entry.gpu.ebo);
  entry.gpu = {};
}

bool GpuCache::Upload(MeshEntry& entry, const Mesh& mesh) {
  // An empty mesh is refused without a message, unlike one whose arrays disagree.
  if (mesh.indices.empty()) return false;
  if (!mesh.Valid()) {
    log_.Error("A mesh with " + std::to_string(mesh.positions.size()) + " vertices and " +
               std::to_string(mesh.indices.size()) +
               " indices does not fit together (an index out of range, or normals or texture "
               "coordinates not one per vertex); it is not drawn");
    return false;
  }
  // Interleaved: position, normal, uv, colour.
  std::vector<float> data;
  // Twelve floats a vertex: 3 for position, 3 for normal, 2 for uv and 4 for colour. The stride
  // and the attribute offsets 0, 3, 6 and 8 below must follow this order.
  data.reserve(mesh.positions.size() * 12);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i];
    // Optional arrays that are empty get one default for every vertex, so all meshes share a
    // single layout.
    Vec3 n = mesh.normals.empty() ? Vec3::Up() : mesh.normals[i];
    Vec2 uv = mesh.uvs.empty() ? Vec2{} : mesh.uvs[i];
    Color c = mesh.colors.empty() ? Color{} : mesh.colors[i];
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  if (!entry.gpu.vao) {
    glGenVertexArrays(1, &entry.gpu.vao);
    glGenBuffers(1, &entry.gpu.vbo);
    glGenBuffers(1, &entry.gpu.ebo);
  }
  glBindVertexArray(entry.gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it has to be made while the array is bound; drawing
  // then needs only the vao.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  entry.gpu.indexCount = static_cast<GLsizei>(mesh.indices.size());
  return true;
}

const GpuMesh* GpuCache::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return nullptr;
  MeshEntry& entry = meshes_[mesh.get()];
  // The source and version are stored even when the upload fails, so a bad mesh is not checked
  // again until it changes.
  if (entry.source.lock() != mesh || entry.version != mesh->version) {
    // A mesh that does not fit together is refused (and logged) once per version.
    entry.usable = Upload(entry, *mesh);
    entry.source = mesh;
    entry.version = mesh->version;
  }
  // The pointer stays good while other meshes are added, since the map does not move its elements,
  // but ends when Collect erases the entry.
  return entry.usable ? &entry.gpu : nullptr;
}

void GpuCache::Collect() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second.source.expired()) {
      Release(it->second);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kv
