// A fresh private directory under the system's temporary folder, removed
// with everything in it when the object goes (a picture run keeps no data).
#pragma once

#include <filesystem>

namespace kv {

class TemporaryDirectory {
 public:
  // Throws std::runtime_error when none can be made.
  TemporaryDirectory();
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kv
