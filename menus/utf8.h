// UTF-8 texts as code points, and letter case.
//
// The game's texts are UTF-8 (translations, player names). Wrapping and
// upper-casing work on characters, not bytes, so a French "é" or a Chinese
// character counts as one. A byte that is not part of valid UTF-8 is kept
// as it was: it decodes to a stand-in code point (0xDC00 + the byte, a value
// valid UTF-8 never holds) and encodes back to the same byte, so decoding and
// encoding any text gives it back unchanged.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/unicode.h"

namespace kv {

std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view codePoints);

// Simple one-to-one case mapping of Latin (Basic, Latin-1, Extended-A),
// Greek and Cyrillic letters; every other character maps to itself (Chinese
// has no case; "ß" has no one-letter capital and stays). The UI toolkit's
// own mapping, so a text upper-cased here and one upper-cased on screen agree.
using ui::LowerCase;
using ui::UpperCase;

std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace kv
