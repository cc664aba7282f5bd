// Clips as WAV files: RIFF, one "fmt " chunk (PCM, mono, 16 bits) and one
// "data" chunk, little-endian whatever the machine.
#include <algorithm>
#include <cmath>

#include "engine/audio.h"

namespace kv {

namespace {

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

}  // namespace

std::string EncodeWav(const AudioClip& clip) {
  constexpr std::uint32_t kChannels = 1;
  constexpr std::uint32_t kBits = 16;
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  PutLittleEndian(out, 36 + dataBytes, 4);
  out += "WAVEfmt ";
  PutLittleEndian(out, 16, 4);  // size of the format chunk
  PutLittleEndian(out, 1, 2);   // PCM
  PutLittleEndian(out, kChannels, 2);
  PutLittleEndian(out, kAudioSampleRate, 4);
  PutLittleEndian(out, kAudioSampleRate * kChannels * kBits / 8, 4);
  PutLittleEndian(out, kChannels * kBits / 8, 2);
  PutLittleEndian(out, kBits, 2);
  out += "data";
  PutLittleEndian(out, dataBytes, 4);
  for (float s : clip.samples) {
    float clamped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    auto value = static_cast<std::int16_t>(std::lrint(clamped * 32767.0f));
    PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
  }
  return out;
}

}  // namespace kv
