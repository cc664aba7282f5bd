/*
 * Converts between images in memory and PNG files by way of a complete byte string, so encoding
 * has finished before the output file is touched.
 */
#include "engine/png.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <limits>

#include "engine/files.h"

namespace kv {

namespace {
// The encoder's write callback; it appends, so the output may arrive in several pieces.
void Append(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

std::string WritePng(const std::filesystem::path& path, const Image& image) {
  // The encoder reads width × height × 4 bytes, so a shorter buffer would be read past its end.
  if (image.Empty() ||
      image.Rgba().size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    return "there is no picture to write";
  }
  // The row stride passed below, width * 4, must fit in an int.
  if (image.width > std::numeric_limits<int>::max() / 4) return "the picture is too wide";
  std::string bytes;
  if (!stbi_write_png_to_func(Append, &bytes, image.width, image.height, 4, image.Rgba().data(), image.width * 4)) {
    return "the picture could not be encoded as PNG";
  }
  return WriteFileDurably(path, bytes);
}

std::optional<Image> ReadPng(const std::filesystem::path& path) {
  std::optional<std::string> bytes = ReadFile(path);
  // The decoder takes the length as an int.
  if (!bytes || bytes->size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return std::nullopt;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes->data()),
                                          static_cast<int>(bytes->size()), &w, &h, &channels, 4);
  if (!pixels) return std::nullopt;
  Image image;
  image.width = w;
  image.height = h;
  // Four channels were requested, so the size uses 4 and not the file's own count in `channels`.
  image.Rgba().assign(pixels, pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  stbi_image_free(pixels);
  return image;
}

}  // namespace kv
