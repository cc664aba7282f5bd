#include "menus/text_helpers.h"

#include <vector>

#include "engine/text.h"
#include "menus/utf8.h"

namespace kv {

bool Begins(std::string_view prefix, std::string_view text) {
  return text.size() > prefix.size() && text.substr(0, prefix.size()) == prefix;
}

int Trim(std::string_view name) {
  if (name.size() >= 2) {
    if (auto two = ParseInt(name.substr(name.size() - 2))) return *two;
  }
  if (!name.empty()) {
    if (auto one = ParseInt(name.substr(name.size() - 1))) return *one;
  }
  return -1;
}

std::string BreakText(std::string_view text, int lineLength) {
  if (lineLength < 1) return std::string(text);
  const std::u32string s = DecodeUtf8(text);
  const auto step = static_cast<std::size_t>(lineLength);
  // Positions are in the text as given; a break goes in before the space at
  // each position in `breaks`. After a break at o the next line ends at
  // o + step - 1 (the space that moved to the new line counts as its first
  // character). Only spaces after the last break count: taking that one
  // again would add an empty line and find it again forever.
  std::vector<std::size_t> breaks;
  std::size_t first = 0;  // the first position a break may use
  std::size_t a = step;
  while (a < s.size()) {
    std::size_t space = std::u32string::npos;
    for (std::size_t i = a + 1; i-- > first;) {
      if (s[i] == U' ') {
        space = i;
        break;
      }
    }
    if (space != std::u32string::npos) {
      breaks.push_back(space);
      first = space + 1;
      a = space + step - 1;
      continue;
    }
    // No space in this line: lines move on by a whole line length at a time
    // until one reaches the next space (a word longer than a line stays
    // whole).
    std::size_t next = s.find(U' ', a + 1);
    if (next == std::u32string::npos) break;
    a += (next - a + step - 1) / step * step;
  }
  std::u32string out;
  out.reserve(s.size() + breaks.size());
  std::size_t from = 0;
  for (std::size_t b : breaks) {
    out.append(s, from, b - from);
    out.push_back(U'\n');
    from = b;
  }
  out.append(s, from, std::u32string::npos);
  return EncodeUtf8(out);
}

std::string VerticalText(std::string_view text) {
  std::u32string s = DecodeUtf8(text);
  std::u32string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (i > 0) out.push_back(U'\n');
    out.push_back(s[i]);
  }
  return EncodeUtf8(out);
}

}  // namespace kv
