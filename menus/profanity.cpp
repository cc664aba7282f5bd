/*
 * Turns a word-list file into a vector of checked words, and masks those words in a name. Loading
 * locates the file, reads it up to a size limit and hands its text to the parser, whose complaints
 * go to the log. Masking applies the words one after another, each to the result of the one
 * before, so the list's order can change the outcome.
 */
#include "menus/profanity.h"

#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/resources.h"
#include "engine/text.h"
#include "menus/utf8.h"

namespace kv {

std::string Profanity(std::string_view text, const std::vector<std::string>& words, RandomStream& random) {
  std::string result(text);
  for (const std::string& word : words) {
    // An empty word would be found again at the same position forever, so the search loop below
    // would not end.
    if (word.empty()) continue;
    std::string lower = ToLower(result);
    if (lower.find(word) == std::string::npos) continue;
    std::string filler;
    for (std::size_t i = 0; i < word.size(); ++i) {
      filler += kProfanityFiller[static_cast<std::size_t>(random.Range(0, static_cast<int>(kProfanityFiller.size())))];
    }
    std::string masked;
    std::size_t at = 0;
    // For "bad" in "xbadbad" the hits are at 1 and 4: "x" is copied, then the filler twice. The
    // search resumes past each hit, so overlapping occurrences are not matched.
    for (std::size_t hit = lower.find(word); hit != std::string::npos; hit = lower.find(word, at)) {
      masked.append(lower, at, hit - at);
      masked += filler;
      at = hit + word.size();
    }
    masked.append(lower, at, std::string::npos);
    result = std::move(masked);
  }
  return result;
}

std::vector<std::string> ParseProfanityList(std::string_view text, std::vector<std::string>* problems) {
  std::vector<std::string> words;
  int lineNumber = 0;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    // On a last line without a newline `end` is npos, and substr then takes all that is left.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    ++lineNumber;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (line.empty() || line.front() == '#') continue;
    bool letters = line.size() <= kMaxProfanityWord;
    // Capitals are refused because Profanity searches lower-cased text, where such a word could
    // not be found.
    for (char c : line) letters = letters && c >= 'a' && c <= 'z';
    auto report = [&](std::string_view why) {
      if (problems) problems->push_back("line " + FormatInt(lineNumber) + ": " + std::string(why));
    };
    if (!letters) {
      report("not one word of the letters a-z (at most 32)");
    } else if (words.size() >= kMaxProfanityWords) {
      report("past the list's 64 words");
    } else {
      words.emplace_back(line);
    }
  }
  return words;
}

std::vector<std::string> LoadProfanityList(const Resources& resources, Log& log) {
  std::optional<std::filesystem::path> path = resources.Locate(kProfanityFile);
  if (!path) {
    log.Error("No profanity list (" + std::string(kProfanityFile) + ") in the assets: other players' names are shown as they come");
    return {};
  }
  FileText file = ReadFileUpTo(*path, kMaxProfanityFileBytes);
  if (!file.text) {
    log.Error("The profanity list was not read: " +
              (file.tooLarge ? path->string() + " is larger than " + FormatInt(static_cast<long long>(kMaxProfanityFileBytes)) + " bytes"
                             : file.error));
    return {};
  }
  std::vector<std::string> problems;
  std::vector<std::string> words = ParseProfanityList(*file.text, &problems);
  for (const std::string& p : problems) log.Error("Profanity list " + path->string() + ", " + p);
  return words;
}

}  // namespace kv
