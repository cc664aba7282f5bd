// A picture cache entry on any bytes: no crash, no read outside the entry,
// and what is taken out of one is what writing those pixels again gives.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/picture_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  // A copy of exactly the input's bytes, so AddressSanitizer sees any read
  // past its end.
  std::string entry(reinterpret_cast<const char*>(data), size);
  constexpr const char* kKey = "Fuzz/1|2x2|fuzz";
  std::vector<std::uint8_t> pixels;
  if (!DecodeCachedPicture(entry, kKey, 2, 2, pixels)) return 0;
  if (pixels.size() != 16 || EncodeCachedPicture(kKey, 2, 2, pixels) != entry) std::abort();
  return 0;
}
