// The filters that keep typed text clean: each takes the whole text and
// gives the cleaned text back (never fails; one that removes everything
// gives ""). The name fields, the friend-code box and the scene keyboard
// pass every change through one of them.
//
// A "word character" is a letter or digit of any script, or "_": the Latin,
// Greek, Cyrillic, Armenian, Hebrew, Arabic, Indic, Thai, Georgian, Hangul,
// kana and CJK blocks and the combining marks, as far as the game's players
// write names in them (IsWordCharacter).
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace kv {

using TextFilter = std::function<std::string(const std::string&)>;
// Whether a text may be submitted (the new-UI dialog's check).
using TextCheck = std::function<bool(const std::string&)>;

bool IsWordCharacter(char32_t c);

// Only the letters a-z and A-Z.
std::string KeyboardLet(const std::string& text);
// Only a-z, A-Z and 0-9.
std::string KeyboardLetNum(const std::string& text);
// Only a-z, A-Z, 0-9 and spaces.
std::string KeyboardLetNumSpace(const std::string& text);
// Only word characters of any script, "_" and ".".
std::string KeyboardLetNumUnd(const std::string& text);
// Unchanged.
std::string KeyboardEmail(const std::string& text);
std::string KeyboardAnything(const std::string& text);
// Name case: only word characters, "_", "." and spaces; runs of spaces made
// one; one leading space dropped; each character that is first or follows a
// space upper-cased, every other one lower-cased ("  jOHN   smith!" gives
// "John Smith").
std::string KeyboardName(const std::string& text);
// As KeyboardName without any space; only the first character upper-cased.
std::string KeyboardNameNoSpaces(const std::string& text);
// As KeyboardName, the case left as typed.
std::string KeyboardNameNoCapRules(const std::string& text);

}  // namespace kv
