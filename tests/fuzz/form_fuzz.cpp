// The query and form decoding on arbitrary bytes: every script's fields
// come through it from the network. Whatever arrives, decoding must not
// crash, must keep its limits, must leave the fields as they were when it
// refuses, and what it accepts must encode back to the same fields.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "server/http/form.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  kv::server::FormLimits limits;
  limits.maxFields = 16;
  limits.maxNameBytes = 32;
  limits.maxValueBytes = 256;

  std::vector<kv::server::Field> fields = {{"kept", "before"}};
  std::string error;
  bool decoded = kv::server::DecodeForm(text, limits, &fields, &error);
  Check(!fields.empty() && fields[0] == kv::server::Field("kept", "before"));
  if (!decoded) {
    Check(fields.size() == 1 && !error.empty());
    return 0;
  }
  fields.erase(fields.begin());
  Check(fields.size() <= limits.maxFields);
  std::string again;
  for (const auto& [name, value] : fields) {
    Check(name.size() <= limits.maxNameBytes && value.size() <= limits.maxValueBytes);
    if (!again.empty()) again += '&';
    again += kv::server::EncodeFormComponent(name) + "=" + kv::server::EncodeFormComponent(value);
  }
  std::vector<kv::server::Field> roundTrip;
  Check(kv::server::DecodeForm(again, limits, &roundTrip, &error));
  Check(roundTrip == fields);
  return 0;
}
