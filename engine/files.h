// Whole-file reads and durable writes.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Replaces `path` with `contents` so that a crash or power loss at any
// moment leaves either the old file or the new one, never a mix: the new
// file is written beside the old one, flushed to disk, renamed over it, and
// the directory is flushed. Returns an empty string, or what went wrong.
std::string WriteFileDurably(const std::filesystem::path& path, std::string_view contents);

}  // namespace kv
