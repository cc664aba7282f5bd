// The save-file loader on any bytes: no crash, no hang, no read outside the
// file. What it accepts must survive being written again, and every value
// must be safe to read as any type.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "storage/save_date.h"
#include "storage/save_format.h"
#include "storage/save_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  // A copy of exactly the input's bytes, so AddressSanitizer sees any read
  // past its end.
  std::string text(reinterpret_cast<const char*>(data), size);
  ParsedSaveFile parsed = ParseSaveFile(text);
  if (parsed.status != SaveFileStatus::Good) {
    if (!parsed.table.empty()) std::abort();
    return 0;
  }
  for (const auto& [key, value] : parsed.table) {
    (void)RevealInt(value);
    (void)RevealFloat(value);
    (void)RevealBool(value);
    (void)ParseUsDate(value);
  }
  SaveFileLines lines = BuildSaveFile(parsed.table);
  ParsedSaveFile again = ParseSaveFile(lines.first + "\n" + lines.second + "\n");
  if (again.status != SaveFileStatus::Good || again.table != parsed.table) std::abort();
  return 0;
}
