// Fuzzes the scripted player's parser (`kickvale --script`): no input may
// crash or hang it; what it takes is within the script's limits, and what
// it refuses is named by its line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "startup/script_player.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kv::ScriptParse p = kv::ParseScript(text, "f");
  Check(p.script.has_value() != !p.error.empty());
  if (!p.script) {
    Check(p.error.rfind("f:", 0) == 0);
    return 0;
  }
  int last = 0;
  for (const kv::ScriptAction& a : p.script->actions) {
    Check(a.line > last);
    last = a.line;
    Check(a.text.size() <= kv::kMaxScriptLineBytes && a.element.size() <= kv::kMaxElementNameBytes);
    Check(a.seconds >= 0 && a.seconds <= kv::kMaxScriptSeconds);
    Check(a.hold >= 0 && a.hold <= kv::kMaxScriptSeconds && a.move >= 0 && a.move <= kv::kMaxScriptSeconds);
    Check(a.from.x >= 0 && a.from.x <= 1 && a.to.y >= 0 && a.to.y <= 1);
  }
  return 0;
}
