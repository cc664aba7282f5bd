#include "engine/resources.h"

#include <algorithm>
#include <vector>

#include "engine/files.h"

namespace kv {

std::optional<std::filesystem::path> Resources::Locate(std::string_view path) const {
  if (root_.empty() || path.empty()) return std::nullopt;
  std::filesystem::path relative(path);
  if (relative.is_absolute()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  std::filesystem::path wanted = root_ / relative;
  std::error_code ec;
  std::filesystem::path dir = wanted.parent_path();
  if (!std::filesystem::is_directory(dir, ec)) return std::nullopt;
  // A resource is named without its extension; several files may share the
  // stem (a picture and its notes), so the choice is made stable by name.
  std::vector<std::filesystem::path> matches;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    if (entry.is_regular_file(ec) && entry.path().stem() == wanted.filename()) {
      matches.push_back(entry.path());
    }
  }
  if (matches.empty()) return std::nullopt;
  std::sort(matches.begin(), matches.end());
  auto txt = std::find_if(matches.begin(), matches.end(),
                          [](const auto& p) { return p.extension() == ".txt"; });
  return txt != matches.end() ? *txt : matches.front();
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
  auto file = Locate(path);
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

}  // namespace kv
