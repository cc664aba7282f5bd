/*
 * Ties a directory to an object's life: the constructor makes it or throws, and the destructor
 * removes it.
 */
#include "platform/temporary_directory.h"

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kv {

TemporaryDirectory::TemporaryDirectory() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kickvale-XXXXXX").string();
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("Couldn't make a temporary data directory");
  path_ = pattern;
}

TemporaryDirectory::~TemporaryDirectory() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace kv
