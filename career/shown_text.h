// Names that come from outside (the server's boards, the featured player)
// made safe for a text element: the UI's texts read colour tags, so a name
// keeps no "<" or ">", no control characters or line breaks, and is cut to
// a length the screen has room for.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "menus/utf8.h"

namespace kv {

inline std::string ShowAsText(std::string_view name, std::size_t maxChars) {
  std::u32string out;
  for (char32_t c : DecodeUtf8(name)) {
    if (out.size() == maxChars) break;
    if (c == U'<' || c == U'>' || c < 0x20 || c == 0x7f) continue;
    out.push_back(c);
  }
  return EncodeUtf8(out);
}

}  // namespace kv
