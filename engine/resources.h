// Read-only resources by path without extension, below the assets folder:
// "Localization/English/English" finds assets/Localization/English/English.txt.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Resources {
 public:
  explicit Resources(std::filesystem::path root = {}) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  // The file for a resource path; none when it is missing or the path would
  // leave the assets folder (absolute, or with "..").
  std::optional<std::filesystem::path> Locate(std::string_view path) const;
  std::optional<std::string> LoadText(std::string_view path) const;

 private:
  std::filesystem::path root_;
};

}  // namespace kv
