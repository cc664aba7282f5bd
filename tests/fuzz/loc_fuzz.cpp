// Fuzzes the texts: the language-file reader, the quoted-key rule and line
// wrapping. None may crash or hang, and each must keep what it was given.
//
// Input: the first byte chooses the line length for wrapping (0 to 39, where
// 0 leaves the text as it is); the rest is read as a language file, used as
// a scene text with quoted keys against that file's own entries, and
// wrapped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/resources.h"
#include "menus/loc.h"
#include "menus/text_helpers.h"
#include "menus/utf8.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

std::string WithoutLineBreaks(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != '\n') out.push_back(c);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const int lineLength = data[0] % 40;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  kv::Resources resources;
  kv::Log log;
  log.SetQuiet(true);
  kv::Loc loc(resources, log, [] { return std::string("English"); });
  loc.LoadLanguage(text, "fuzz");
  for (const kv::LanguageEntry& entry : kv::ParseLanguageFile(text)) Check(loc.ContainsL(entry.key));

  const std::string replaced = loc.ReplaceQuotedKeys(text);
  if (text.find('"') == std::string_view::npos) Check(replaced == text);

  // Wrapping only adds line breaks.
  Check(WithoutLineBreaks(kv::BreakText(text, lineLength)) == WithoutLineBreaks(text));
  Check(kv::EncodeUtf8(kv::DecodeUtf8(text)) == text);
  Check(WithoutLineBreaks(kv::VerticalText(text)) == WithoutLineBreaks(text));
  kv::ToUpper(text);
  return 0;
}
