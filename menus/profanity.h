// The words masked in names that come from other players, before they are
// shown (the score board, the versus screen, a recorded opponent).
//
// The list is content: assets/content/profanity.txt, one lower-case word a
// line, checked in the file's order. For each listed word the name holds in
// any case, the whole name is lower-cased and every occurrence of the word
// replaced by one filler of its length, drawn letter by letter from
// kProfanityFiller. A name with no listed word comes back unchanged, case
// and all.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class Log;
class RandomStream;
class Resources;

inline constexpr std::string_view kProfanityFiller = "fanurdlt";
inline constexpr std::string_view kProfanityFile = "content/profanity";
// The list's file is read up to this size; a word longer than kMaxProfanityWord
// is refused (no name is that long).
inline constexpr std::size_t kMaxProfanityFileBytes = 4096;
inline constexpr std::size_t kMaxProfanityWord = 32;
inline constexpr std::size_t kMaxProfanityWords = 64;

std::string Profanity(std::string_view text, const std::vector<std::string>& words, RandomStream& random);

// The words of a list's text: one a line; blank lines and lines starting
// with "#" are skipped. A line that is not one word of the letters a-z
// (after trimming), or past kMaxProfanityWords, is left out and reported in
// `problems`.
std::vector<std::string> ParseProfanityList(std::string_view text, std::vector<std::string>* problems);

// The game's list from the assets; a missing, oversized or unreadable file
// is an error in the log and an empty list (no name is masked).
std::vector<std::string> LoadProfanityList(const Resources& resources, Log& log);

}  // namespace kv
