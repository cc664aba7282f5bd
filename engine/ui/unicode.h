// UTF-8 text as the UI sees it: code points in, code points out.
//
// Texts arrive from language files, the save store, other players and the
// keyboard, so nothing here trusts its input: a malformed byte sequence reads
// as U+FFFD (the replacement character) and never as a read past the end.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::ui {

std::u32string DecodeUtf8(std::string_view utf8);
std::string EncodeUtf8(std::u32string_view text);
void AppendUtf8(std::string& out, char32_t codePoint);

// Length and cuts in code points, not bytes, so a limit never splits a
// character.
std::size_t CodePointCount(std::string_view utf8);
std::string FirstCodePoints(std::string_view utf8, std::size_t count);

// Upper case of Latin (with its accented letters), Greek and Cyrillic;
// other scripts (Chinese among them) have no case and stay as they are.
// Independent of the machine's locale.
char32_t UpperCase(char32_t c);
char32_t LowerCase(char32_t c);
std::string UpperCase(std::string_view utf8);

// Scripts written without spaces, where a line may break between any two
// characters.
bool BreaksAnywhere(char32_t c);

}  // namespace kv::ui
