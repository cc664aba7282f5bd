/*
 * Builds a repeatable 32-digit id by hashing the first machine identifier found: two files in
 * turn, then the host name, then a fixed text. Changing the salt or a hash constant changes the id
 * of every machine.
 */
#include "platform/desktop/device_id.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <fmt/format.h>

#include "engine/files.h"

namespace kv {

namespace {

// FNV-1a, 64 bits. Not a secret: the id only has to be stable and keep
// the machine id itself from showing through.
std::uint64_t Fnv1a(std::string_view text, std::uint64_t hash) {
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 0x100000001b3ULL;
  }
  return hash;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

std::string DeviceIdFromMachineId(std::string_view machineId) {
  std::string salted = "kickvale device id:" + std::string(machineId);
  std::uint64_t a = Fnv1a(salted, 0xcbf29ce484222325ULL);
  // The second half hashes the same text from a start value derived from the first.
  std::uint64_t b = Fnv1a(salted, a ^ 0x9e3779b97f4a7c15ULL);
  return fmt::format("{:016x}{:016x}", a, b);
}

std::string DesktopDeviceId() {
  for (const char* file : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    if (auto text = ReadFile(file)) {
      // Without trimming, a trailing newline would alter the id.
      std::string id = Trimmed(*text);
      if (!id.empty()) return DeviceIdFromMachineId(id);
    }
  }
  std::array<char, 256> host{};
  // The last byte of the zeroed buffer is never written, so a truncated name still ends in a null.
  if (::gethostname(host.data(), host.size() - 1) == 0 && host[0]) return DeviceIdFromMachineId(host.data());
  return DeviceIdFromMachineId("unknown machine");
}

}  // namespace kv
