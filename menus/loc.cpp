/*
 * Fills a dictionary from a language file and answers text lookups from it. Both LoadResource
 * forms fetch a file's text and hand it to LoadLanguage, which parses it with ParseLanguageFile
 * and refills the dictionary under lower-cased keys. L reads that dictionary; its forms with
 * arguments pass the found text on to the marker replacement, and ReplaceQuotedKeys calls L for
 * each quoted key in a longer text. Until LoadLanguage has run the dictionary is empty, so L hands
 * back the keys themselves.
 */
#include "menus/loc.h"

#include "engine/log.h"
#include "engine/resources.h"
#include "menus/utf8.h"

namespace kv {

namespace {

// Cuts a line at every double quote, as the file format reads it.
std::vector<std::string_view> CutAtQuotes(std::string_view line) {
  // A line with n quotes gives n + 1 parts, empty ones included, so the odd indexes are what stood
  // inside quotes. The views point into the caller's line and last only as long as it does.
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t quote = line.find('"', start);
    if (quote == std::string_view::npos) {
      parts.push_back(line.substr(start));
      return parts;
    }
    parts.push_back(line.substr(start, quote - start));
    start = quote + 1;
  }
}

// Whether a key's second character is one upper-casing leaves alone (a
// capital, a digit, a sign): such a key asks for its text in capitals.
bool AsksForCapitals(std::string_view key) {
  // Decoded first so that the second character is compared, not the second byte. "LOADING" gives
  // true because O stays O, "Loading" false because o becomes O, and a key of one character false.
  std::u32string c = DecodeUtf8(key);
  return c.size() >= 2 && UpperCase(c[1]) == c[1];
}

}  // namespace

std::vector<LanguageEntry> ParseLanguageFile(std::string_view text) {
  std::vector<LanguageEntry> entries;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // Lines end at "\n", "\r\n" or "\r".
    std::size_t end = text.find_first_of("\r\n", start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Counted before the quote check, so skipped lines still count and the number matches the
    // file.
    ++lineNumber;
    if (end == std::string_view::npos) {
      start = text.size();
    } else {
      // "\r\n" is stepped over as one ending; taken as two it would add an empty line and put the
      // later line numbers off.
      start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    std::vector<std::string_view> parts = CutAtQuotes(line);
    // For "Quit" = "Quit the match"; the parts are an empty one, Quit, the equals sign with its
    // spaces, Quit the match, and the semicolon, so key and value sit at 1 and 3.
    if (parts.size() < 4) continue;
    entries.push_back({std::string(parts[1]), std::string(parts[3]), lineNumber});
  }
  return entries;
}

std::vector<std::string> QuotedKeys(std::string_view text) {
  std::vector<std::string> keys;
  std::size_t open = text.find('"');
  while (open != std::string_view::npos) {
    std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    keys.emplace_back(text.substr(open + 1, close - open - 1));
    // The search goes on after the closing quote, so that quote cannot open the next key.
    // ReplaceQuotedKeys pairs quotes the same way, and the two must stay in step.
    open = text.find('"', close + 1);
  }
  return keys;
}

// The resources and the log are kept as references and must outlive this object.
Loc::Loc(const Resources& resources, Log& log, std::function<std::string()> language)
    : resources_(resources), log_(log), language_(std::move(language)) {}

std::string Loc::Language() const {
  // A missing function and an empty name both end in "English".
  std::string language = language_ ? language_() : std::string();
  return language.empty() ? std::string("English") : language;
}

bool Loc::LoadResource() {
  const std::string language = Language();
  const std::string folder = "Localization/" + language + "/";
  for (const std::string& path : {folder + language, folder + "Localizable"}) {
    if (auto text = resources_.LoadText(path)) {
      LoadLanguage(*text, path);
      return true;
    }
  }
  log_.Error("Missing localization file!");
  return false;
}

bool Loc::LoadResource(std::string_view path) {
  auto text = resources_.LoadText(path);
  if (!text) {
    log_.Error("Missing localization file at " + std::string(path) +
               ". Did you mean to use the no-argument version of LoadResource()?");
    return false;
  }
  LoadLanguage(*text, path);
  return true;
}

void Loc::LoadLanguage(std::string_view fileText, std::string_view source) {
  // Cleared before parsing, so a file without a single valid entry leaves no texts at all.
  dictionary_.clear();
  for (LanguageEntry& entry : ParseLanguageFile(fileText)) {
    // L and ContainsL lower-case their keys with the same function; a key stored in another form
    // would not be found.
    std::string key = ToLower(entry.key);
    if (dictionary_.count(key) != 0) {
      log_.Warning("Duplicate key '" + entry.key + "' in language file '" + std::string(source) + "' detected.");
      log_.Error("Error: An item with the same key has already been added. - Key is: " + key);
      continue;
    }
    dictionary_.emplace(std::move(key), std::move(entry.value));
  }
}

std::string Loc::L(std::string_view key) const {
  auto it = dictionary_.find(ToLower(key));
  if (it != dictionary_.end()) return it->second;
  if (reportMissingKeys_) log_.Warning("Couldn't find key " + std::string(key) + " in language dictionary");
  return std::string(key);
}

// A missing key comes back from L as the key itself, which normally holds no marker, so
// ReplaceValue then logs an error and returns the key.
std::string Loc::L(std::string_view key, std::string_view rep0) const { return ReplaceValue(L(key), rep0); }

std::string Loc::L(std::string_view key, std::string_view rep0, std::string_view rep1) const {
  return ReplaceValue(L(key), rep0, rep1);
}

std::string Loc::L(std::string_view key, std::string_view rep0, std::string_view rep1,
                   std::string_view rep2) const {
  return ReplaceValue(L(key), rep0, rep1, rep2);
}

bool Loc::ContainsL(std::string_view key) const { return dictionary_.count(ToLower(key)) != 0; }

std::string Loc::ReplaceValue(std::string_view text, std::string_view rep0) const {
  return ReplaceValueExecute(text, "_XXX_", rep0);
}

std::string Loc::ReplaceValue(std::string_view text, std::string_view rep0, std::string_view rep1) const {
  // _XXX_ is filled first and the result searched for _YYY_, so a _YYY_ inside rep0 is replaced by
  // rep1 too.
  return ReplaceValueExecute(ReplaceValue(text, rep0), "_YYY_", rep1);
}

std::string Loc::ReplaceValue(std::string_view text, std::string_view rep0, std::string_view rep1,
                              std::string_view rep2) const {
  return ReplaceValueExecute(ReplaceValue(text, rep0, rep1), "_ZZZ_", rep2);
}

std::string Loc::ReplaceValueExecute(std::string_view text, std::string_view original,
                                     std::string_view replacement) const {
  // An empty `original` counts as not found: it would match at every position without moving
  // `from` on, and the loop below would not end.
  std::size_t at = original.empty() ? std::string_view::npos : text.find(original);
  if (at == std::string_view::npos) {
    log_.Error("Couldn't find " + std::string(original) + " in: " + std::string(text));
    return std::string(text);
  }
  std::string out;
  std::size_t from = 0;
  while (at != std::string_view::npos) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    // Continues behind the match in the source text, so a replacement that holds the marker is not
    // searched again. In "_XXX_ beats _XXX_" the matches are at 0 and 12.
    from = at + original.size();
    at = text.find(original, from);
  }
  out.append(text.substr(from));
  return out;
}

std::string Loc::ReplaceQuotedKeys(std::string_view text) const {
  // The text is read once from left to right: translations go into `done`
  // and are never read as keys again, so a translation holding a quote
  // cannot make this loop.
  std::string done;
  std::string_view rest = text;
  // A key asking for capitals upper-cases the whole text: what is done so
  // far at once (from `upperFrom` on, the part before is in capitals
  // already), and the rest as it is read.
  std::size_t upperFrom = 0;
  bool upperRest = false;
  while (true) {
    std::size_t open = rest.find('"');
    if (open == std::string_view::npos) break;
    std::size_t close = rest.find('"', open + 1);
    if (close == std::string_view::npos) break;  // unpaired: shown as it stands
    std::string_view before = rest.substr(0, open);
    done += upperRest ? ToUpper(before) : std::string(before);
    std::string_view rawKey = rest.substr(open + 1, close - open - 1);
    const std::string key = upperRest ? ToUpper(rawKey) : std::string(rawKey);
    done += L(key);
    rest = rest.substr(close + 1);
    if (AsksForCapitals(key)) {
      // With "Wait" for LOADING and "Go" for Tip, the text Hi "LOADING" "Tip" first becomes HI
      // WAIT; Tip is then read as TIP, asks for capitals itself, and only " Go" is converted.
      std::string capitals = ToUpper(std::string_view(done).substr(upperFrom));
      done.resize(upperFrom);
      done += capitals;
      // Taken from the new length, as upper-casing may change the number of bytes.
      upperFrom = done.size();
      upperRest = true;
    }
  }
  done += upperRest ? ToUpper(rest) : std::string(rest);
  return done;
}

}  // namespace kv
