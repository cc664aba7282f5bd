/*
 * Turns a decoded string into characters that each carry an optional colour. ParseRichText walks
 * the text once, keeping a stack of open colours; a tag it accepts leaves no character behind, and
 * its colour value is read by ParseTagColor. PlainText gives the same output form with no colours,
 * so a caller can handle both alike.
 */
#include "engine/ui/rich_text.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

#include "engine/ui/unicode.h"

namespace kv::ui {

namespace {

struct NamedColor {
  const char* name;
  std::uint32_t rgb;
};

// Names must be in lower case, because ParseTagColor lowers its input before comparing.
constexpr std::array<NamedColor, 23> kNames{{
    {"aqua", 0x00FFFF},   {"black", 0x000000},     {"blue", 0x0000FF},  {"brown", 0xA52A2A},
    {"cyan", 0x00FFFF},   {"darkblue", 0x0000A0},  {"fuchsia", 0xFF00FF}, {"green", 0x008000},
    {"grey", 0x808080},   {"gray", 0x808080},      {"lightblue", 0xADD8E6}, {"lime", 0x00FF00},
    {"magenta", 0xFF00FF}, {"maroon", 0x800000},   {"navy", 0x000080},  {"olive", 0x808000},
    {"orange", 0xFFA500}, {"purple", 0x800080},    {"red", 0xFF0000},   {"silver", 0xC0C0C0},
    {"teal", 0x008080},   {"white", 0xFFFFFF},     {"yellow", 0xFFFF00},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed: std::tolower is undefined for negative values other than
  // EOF.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The longest tag we look for; a '<' with no '>' this close is text.
constexpr std::size_t kMaxTag = 32;

}  // namespace

std::optional<Color> ParseTagColor(std::string_view value) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  if (!value.empty() && value[0] == '#') {
    std::string_view hex = value.substr(1);
    std::array<int, 8> d{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
      // The bound is tested before the digit is stored, so a ninth digit returns without writing
      // past the array.
      if (i >= d.size() || (d[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    }
    auto full = [&](int i) { return (d[i] * 16 + d[i + 1]) / 255.0f; };
    // Multiplying by 17 repeats the digit, as the short form means: 8 becomes 136, which is 0x88,
    // and F becomes 255.
    auto half = [&](int i) { return (d[i] * 17) / 255.0f; };
    switch (hex.size()) {
      case 3:
        return Color{half(0), half(1), half(2), 1};
      case 4:
        return Color{half(0), half(1), half(2), half(3)};
      case 6:
        return Color{full(0), full(2), full(4), 1};
      case 8:
        return Color{full(0), full(2), full(4), full(6)};
      default:
        return std::nullopt;
    }
  }
  std::string name = Lower(value);
  for (const auto& n : kNames) {
    if (name == n.name) {
      return Color{((n.rgb >> 16) & 0xFF) / 255.0f, ((n.rgb >> 8) & 0xFF) / 255.0f, (n.rgb & 0xFF) / 255.0f, 1};
    }
  }
  return std::nullopt;
}

std::vector<StyledChar> PlainText(std::u32string_view text) {
  std::vector<StyledChar> out;
  out.reserve(text.size());
  for (char32_t c : text) out.push_back({c, std::nullopt});
  return out;
}

std::vector<StyledChar> ParseRichText(std::u32string_view text) {
  std::vector<StyledChar> out;
  out.reserve(text.size());
  std::vector<Color> colors;
  auto current = [&]() -> std::optional<Color> {
    if (colors.empty()) return std::nullopt;
    return colors.back();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == U'<') {
      std::size_t end = text.find(U'>', i + 1);
      // The distance includes the '<', so at most 31 characters can stand between the brackets.
      if (end != std::u32string_view::npos && end - i <= kMaxTag) {
        std::string tag = Lower(EncodeUtf8(text.substr(i + 1, end - i - 1)));
        bool taken = false;
        if (tag.rfind("color=", 0) == 0) {
          if (auto c = ParseTagColor(tag.substr(6))) {
            colors.push_back(*c);
            taken = true;
          }
        } else if (tag == "/color") {
          if (!colors.empty()) {
            // Popping brings back the colour of the enclosing tag, or none at the outermost level.
            colors.pop_back();
            taken = true;
          }
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                   tag.rfind("size=", 0) == 0) {
          taken = true;
        }
        if (taken) {
          // Stands on the '>'; the loop's increment then steps past it.
          i = end;
          continue;
        }
      }
    }
    // A refused '<' is output alone and scanning goes on at the next character, so "<<b>" shows
    // one '<' and still drops the tag.
    out.push_back({text[i], current()});
  }
  return out;
}

}  // namespace kv::ui
