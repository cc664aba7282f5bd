// PNG files of images: pictures of frames, and reading them back in tests
// and tools.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "engine/image.h"

namespace kv {

// Writes the image as an RGBA PNG, durably (see WriteFileDurably). Returns
// an empty string, or what went wrong.
std::string WritePng(const std::filesystem::path& path, const Image& image);
// Reads a PNG as RGBA; none when the file is missing or not a PNG.
std::optional<Image> ReadPng(const std::filesystem::path& path);

}  // namespace kv
