// The rich-text tags of UI texts.
//
// <color=#RRGGBB>…</color> (also #RGB, #RGBA, #RRGGBBAA, or a colour name
// such as red, green, yellow) colours the characters between the tags;
// colour tags nest. Tag and colour names ignore case, so a text that was
// upper-cased whole keeps its colours. <b>, <i> and <size=…> and their
// closing tags are understood and dropped: texts draw in one weight and size.
// Anything else that looks like a tag, a colour that cannot be read, or a
// closing tag with nothing open, is shown as written.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace kv::ui {

struct StyledChar {
  char32_t c = 0;
  // Set inside a colour tag; the text's own colour otherwise.
  std::optional<Color> color;
};

std::vector<StyledChar> ParseRichText(std::u32string_view text);
std::vector<StyledChar> PlainText(std::u32string_view text);
// A colour as the colour tag reads it: "#RRGGBB", "#RRGGBBAA", "#RGB",
// "#RGBA" or a name.
std::optional<Color> ParseTagColor(std::string_view value);

}  // namespace kv::ui
