#include "ui/text_helpers.h"

#include "engine/text.h"
#include "ui/utf8.h"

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
  std::u32string s = DecodeUtf8(text);
  const auto step = static_cast<std::size_t>(lineLength);
  // The space that starts the current line (it moved there with the last
  // break). Breaking before it again would add an empty line and find it
  // again forever, so only spaces after it count.
  std::size_t lineStart = std::u32string::npos;
  std::size_t a = step;
  while (a < s.size()) {
    std::size_t space = s.rfind(U' ', a);
    bool inLine = space != std::u32string::npos && (lineStart == std::u32string::npos || space > lineStart);
    if (inLine) {
      s.insert(space, 1, U'\n');
      lineStart = space + 1;
      a = space;
    }
    a += step;
  }
  return EncodeUtf8(s);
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
