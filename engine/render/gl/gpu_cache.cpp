#include "engine/render/gl/gpu_cache.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/log.h"

namespace kv {

GpuCache::GpuCache(Log& log) : log_(log) {
  glGenTextures(1, &white_);
  Upload(white_, Image(1, 1, {1, 1, 1, 1}));
}

GpuCache::~GpuCache() {
  for (auto& [key, entry] : textures_) glDeleteTextures(1, &entry.id);
  for (auto& [key, entry] : meshes_) Release(entry);
  glDeleteTextures(1, &white_);
}

namespace {

// The next smaller mip level of w × h RGBA pixels: each texel the mean of
// the 2 × 2 it covers (an odd size's last row or column is left out), each
// channel on its own, as generating mipmaps in GL does.
void Halve(const std::uint8_t* src, int w, int h, std::vector<std::uint8_t>& dst, int& dw, int& dh) {
  dw = std::max(w / 2, 1);
  dh = std::max(h / 2, 1);
  dst.resize(static_cast<std::size_t>(dw) * static_cast<std::size_t>(dh) * 4);
  const auto stride = static_cast<std::size_t>(w) * 4;
  for (int y = 0; y < dh; ++y) {
    const std::uint8_t* top = src + static_cast<std::size_t>(std::min(2 * y, h - 1)) * stride;
    const std::uint8_t* bottom = src + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * stride;
    std::uint8_t* out = dst.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(dw) * 4;
    for (int x = 0; x < dw; ++x) {
      const auto left = static_cast<std::size_t>(std::min(2 * x, w - 1)) * 4;
      const auto right = static_cast<std::size_t>(std::min(2 * x + 1, w - 1)) * 4;
      for (std::size_t c = 0; c < 4; ++c) {
        unsigned sum = 2u + top[left + c] + top[right + c] + bottom[left + c] + bottom[right + c];
        out[static_cast<std::size_t>(x) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
      }
    }
  }
}

}  // namespace

void GpuCache::Upload(GLuint id, const Image& image) {
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 (the image's top) goes first, so texture coordinate v = 0 is the
  // top row, as the engine's conventions say.
  int w = image.width, h = image.height;
  const std::uint8_t* pixels = image.Rgba().data();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  // The mip levels are made here rather than by glGenerateMipmap: a
  // software GL (llvmpipe, the offscreen window) compiles a shader for it,
  // which cost a start more than a tenth of a second; halving on the CPU is
  // a few milliseconds for every picture of a scene.
  std::vector<std::uint8_t> levels[2];
  for (int level = 1; w > 1 || h > 1; ++level) {
    std::vector<std::uint8_t>& next = levels[level % 2];
    int nw = 0, nh = 0;
    Halve(pixels, w, h, next, nw, nh);
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
    pixels = next.data();
    w = nw;
    h = nh;
  }
}

GLuint GpuCache::Texture(const std::shared_ptr<const Image>& image) {
  if (!image || image->Empty() ||
      image->Rgba().size() != static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4) {
    return white_;
  }
  TextureEntry& entry = textures_[image.get()];
  bool same = entry.id && entry.source.lock() == image;
  if (same && entry.version == image->version) return entry.id;
  if (!entry.id) glGenTextures(1, &entry.id);
  Upload(entry.id, *image);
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
  data.reserve(mesh.positions.size() * 12);
  for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
    Vec3 p = mesh.positions[i];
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
  if (entry.source.lock() != mesh || entry.version != mesh->version) {
    // A mesh that does not fit together is refused (and logged) once per version.
    entry.usable = Upload(entry, *mesh);
    entry.source = mesh;
    entry.version = mesh->version;
  }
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
