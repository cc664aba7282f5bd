#include "career/flags.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace kv {

namespace {

// FNV-1a: the flag's design comes from its name.
std::uint32_t NameHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

constexpr std::array<Color, 10> kFlagColors = {{
    {0.80f, 0.10f, 0.12f, 1}, {0.98f, 0.98f, 0.98f, 1}, {0.10f, 0.25f, 0.65f, 1},
    {0.05f, 0.50f, 0.25f, 1}, {0.98f, 0.80f, 0.10f, 1}, {0.05f, 0.05f, 0.08f, 1},
    {0.95f, 0.45f, 0.10f, 1}, {0.35f, 0.70f, 0.95f, 1}, {0.50f, 0.10f, 0.45f, 1},
    {0.60f, 0.35f, 0.15f, 1},
}};

}  // namespace

ImageRef DrawFlag(std::string_view name) {
  std::uint32_t h = NameHash(name);
  auto pick = [&h](int bits) {
    int v = static_cast<int>(h & ((1u << bits) - 1));
    h = (h >> bits) | (h << (32 - bits));
    return v;
  };
  int design = pick(2);
  Color a = kFlagColors[static_cast<std::size_t>(pick(4) % kFlagColors.size())];
  Color b = kFlagColors[static_cast<std::size_t>(pick(4) % kFlagColors.size())];
  Color c = kFlagColors[static_cast<std::size_t>(pick(4) % kFlagColors.size())];
  if (b == a) b = kFlagColors[(static_cast<std::size_t>(pick(4)) + 1) % kFlagColors.size()];
  if (b == a) b = a == kFlagColors[1] ? kFlagColors[5] : kFlagColors[1];
  if (c == a || c == b) c = (a == kFlagColors[1] || b == kFlagColors[1]) ? kFlagColors[5] : kFlagColors[1];

  // Painted when first drawn.
  return Image::Later(64, 40, a, [design, a, b, c](Image& flag) {
    for (int y = 0; y < flag.height; ++y) {
      for (int x = 0; x < flag.width; ++x) {
        Color px = a;
        switch (design) {
          case 0:  // three horizontal stripes
            px = y < 13 ? a : (y < 27 ? b : c);
            break;
          case 1:  // three vertical stripes
            px = x < 21 ? a : (x < 43 ? b : c);
            break;
          case 2: {  // a disc on a field with a band
            float dx = static_cast<float>(x) - 32, dy = static_cast<float>(y) - 20;
            px = std::sqrt(dx * dx + dy * dy) < 11 ? c : (y >= 30 ? b : a);
            break;
          }
          default:  // a diagonal band
            px = std::abs(x - y * 64 / 40) < 9 ? b : (x < y * 64 / 40 ? a : c);
            break;
        }
        flag.SetPixel(x, y, px);
      }
    }
  });
}

FlagImages::FlagImages() {
  for (std::string_view team : kTeamNames) images_.emplace(std::string(team), DrawFlag(team));
  for (std::string_view region : kSssnDivisions) images_.emplace(std::string(region), DrawFlag(region));
}

ImageRef FlagImages::Get(std::string_view path) const {
  constexpr std::string_view kPrefix = "Countries/";
  if (!path.starts_with(kPrefix)) return nullptr;
  auto it = images_.find(path.substr(kPrefix.size()));
  return it == images_.end() ? nullptr : it->second;
}

ImageRef FlagImages::Team(int team) const {
  if (team < 0 || team >= static_cast<int>(kTeamNames.size())) return nullptr;
  return Get("Countries/" + std::string(kTeamNames[static_cast<std::size_t>(team)]));
}

ImageRef FlagImages::Region(int region) const {
  if (region < 0 || region >= static_cast<int>(kSssnDivisions.size())) return nullptr;
  return Get("Countries/" + std::string(kSssnDivisions[static_cast<std::size_t>(region)]));
}

}  // namespace kv
