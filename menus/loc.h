// The game's texts in the player's language.
//
// Every text the game shows goes through L, which maps a short key such as
// "TryLater" to the sentence in the current language. A missing key gives
// the key itself, so an untranslated text is visible but never breaks a
// screen. Keys are compared without regard to case.
//
// Language files are read-only resources, one per language:
//   assets/Localization/<Language>/<Language>.txt   (first choice)
//   assets/Localization/<Language>/Localizable.txt  (second choice)
// UTF-8, one entry per line; a line is cut at every double quote, the text
// between the first and second quote is the key and the text between the
// third and fourth the value:   "Quit" = "Quit the match";
// Everything else on the line is ignored, so a line with fewer than three
// quotes (a blank line, a comment) is skipped. There is no escape for a
// quote, and a value ends at the end of its line. The first entry of a key
// wins; a repeated key is reported.
//
// Texts may hold the markers _XXX_, _YYY_ and _ZZZ_, which the L and
// ReplaceValue forms with arguments fill in that order.
//
// Scene texts name their keys in double quotes ("\"Loading\"");
// ReplaceQuotedKeys puts the translations in.
//
// The key coverage test (tests/loc) finds the keys the code looks up by the
// call L( with a string literal first, on any object: loc.L("Quit"),
// GetLoc().L("Resume", name). Keys the code builds at run time are named in
// a comment of the form  // loc-keys: "Tutorial0" "Tutorial1"
// Write lookups in one of those forms so the test can check that every
// language file holds them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kv {

class Log;
class Resources;

struct LanguageEntry {
  std::string key;  // as written in the file
  std::string value;
  int line = 0;  // 1-based
};

// The entries of a language file, in file order, repeated keys included.
std::vector<LanguageEntry> ParseLanguageFile(std::string_view text);

// The keys ReplaceQuotedKeys would look up in `text`, in order: the text
// between each pair of double quotes. An unpaired last quote names no key.
std::vector<std::string> QuotedKeys(std::string_view text);

class Loc {
 public:
  // `language` gives the current language name (the device settings keep
  // it); LoadResource() reads it at each load.
  Loc(const Resources& resources, Log& log, std::function<std::string()> language);

  std::string Language() const;
  // Development builds report every lookup of a missing key.
  void SetReportMissingKeys(bool on) { reportMissingKeys_ = on; }

  // Loads the current language's file; without one the texts stay as they
  // were and an error is logged. Returns whether a file was loaded.
  bool LoadResource();
  // Loads the language file at a resource path (without extension).
  bool LoadResource(std::string_view path);
  // Replaces every text by the entries of a language file's contents;
  // `source` names the file in the log.
  void LoadLanguage(std::string_view fileText, std::string_view source = {});

  std::string L(std::string_view key) const;
  std::string L(std::string_view key, std::string_view rep0) const;
  std::string L(std::string_view key, std::string_view rep0, std::string_view rep1) const;
  std::string L(std::string_view key, std::string_view rep0, std::string_view rep1, std::string_view rep2) const;
  bool ContainsL(std::string_view key) const;
  std::size_t Count() const { return dictionary_.size(); }

  // _XXX_ by rep0, then _YYY_ by rep1, then _ZZZ_ by rep2.
  std::string ReplaceValue(std::string_view text, std::string_view rep0) const;
  std::string ReplaceValue(std::string_view text, std::string_view rep0, std::string_view rep1) const;
  std::string ReplaceValue(std::string_view text, std::string_view rep0, std::string_view rep1,
                           std::string_view rep2) const;
  // Every `original` in `text` replaced by `replacement`; when there is
  // none, an error line and the text unchanged.
  std::string ReplaceValueExecute(std::string_view text, std::string_view original,
                                  std::string_view replacement) const;

  // Each key in double quotes replaced, quotes and all, by its translation,
  // from left to right. A key of two or more characters whose second one is
  // a capital, a digit or a sign ("LOADING", "S_Sorry") upper-cases the
  // whole text after its replacement; "Loading" keeps the translation's
  // case. Translations are not searched for keys again, and an unpaired
  // quote is shown as it stands, so this ends for every text.
  std::string ReplaceQuotedKeys(std::string_view text) const;

 private:
  const Resources& resources_;
  Log& log_;
  std::function<std::string()> language_;
  bool reportMissingKeys_ = false;
  // Lower-cased key to text.
  std::unordered_map<std::string, std::string> dictionary_;
};

}  // namespace kv
