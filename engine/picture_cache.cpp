/*
 * Stores finished pixel buffers on disk so that a later run can load them by key and size. A read
 * and a write both derive the file path from the caller's key, the size and the program version,
 * and both build the same full key. The write puts that key inside the entry and the read compares
 * it, so a file name that matches by chance is not enough. One process-wide state holds the
 * directory and the counters. The directory has to be set first, because with an empty one both
 * paths return false before touching the disk.
 */
#include "engine/picture_cache.h"

#include <link.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>

#include "engine/files.h"

namespace kv {

namespace {

// The layout of an entry; bump the format when it changes.
constexpr char kMagic[8] = {'K', 'V', 'P', 'I', 'C', 'T', '0', '1'};
// The largest picture kept: 4096 × 4096.
constexpr std::size_t kMaxPixelBytes = std::size_t{4096} * 4096 * 4;
// Longest caller key, in bytes. Reading and writing both turn a longer one away, so its picture is
// just not cached.
constexpr std::size_t kMaxKey = 4096;
// IsVersionFolder recognises old folders by this prefix; after a change, folders made under the
// former prefix would no longer be dropped.
constexpr const char* kVersionFolderPrefix = "pictures-";

// The mutex guards only the directory. The counters are atomic, so they are raised without taking
// it.
struct State {
  std::mutex mutex;
  std::filesystem::path directory;
  std::atomic<int> read{0}, written{0}, refused{0};
};

State& TheState() {
  static State state;
  return state;
}

// The last argument lets a hash continue from an earlier one, which is how Checksum folds in its
// tail bytes.
std::uint64_t Fnv(const void* data, std::size_t size, std::uint64_t h = 1469598103934665603ull) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
  return h;
}

// A checksum of the pixels, a word at a time (an entry is read on every
// start, so this is on the start's path): FNV-1a over 64-bit words.
std::uint64_t Checksum(const std::uint8_t* data, std::size_t size) {
  std::uint64_t h = 1469598103934665603ull;
  std::size_t words = size / 8;
  for (std::size_t i = 0; i < words; ++i) {
    std::uint64_t w;
    std::memcpy(&w, data + i * 8, 8);
    h = (h ^ w) * 1099511628211ull;
    // Multiplication carries a difference only towards higher bits; this shift brings the high
    // bits back down so that they affect the low ones too.
    h ^= h >> 29;
  }
  // The 0 to 7 bytes left after the last whole word go in one by one: for 20 bytes, two words and
  // then 4 bytes.
  return Fnv(data + words * 8, size - words * 8, h);
}

// The key as stored: the caller's key, the size, the program.
std::string FullKey(std::string_view key, int w, int h) {
  return std::string(key) + "|" + std::to_string(w) + "x" + std::to_string(h) + "|" + ProgramVersion();
}

// Low byte first whatever the machine's own order: 0x01020304 is stored as 04 03 02 01. GetLe is
// the inverse.
void PutU32(std::string& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void PutU64(std::string& out, std::uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
std::uint64_t GetLe(const std::uint8_t* p, int bytes) {
  std::uint64_t v = 0;
  // The cast must come before the shift: a byte promoted to int could not be shifted by 32 or
  // more.
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
  return v;
}


int BuildIdNote(dl_phdr_info* info, std::size_t, void* data) {
  auto* out = static_cast<std::string*>(data);
  // The first object is the program itself.
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& ph = info->dlpi_phdr[i];
    if (ph.p_type != PT_NOTE) continue;
    // Program headers hold link-time addresses; adding the load address gives where the segment
    // lies in memory.
    const auto* p = reinterpret_cast<const std::uint8_t*>(info->dlpi_addr + ph.p_vaddr);
    const std::uint8_t* end = p + ph.p_memsz;
    while (p + sizeof(ElfW(Nhdr)) <= end) {
      ElfW(Nhdr) note;
      std::memcpy(&note, p, sizeof note);
      const std::uint8_t* name = p + sizeof note;
      // Name and descriptor are each padded to a multiple of 4, so a name of 5 bytes takes up 8.
      const std::uint8_t* desc = name + ((note.n_namesz + 3) & ~3u);
      if (desc + note.n_descsz > end) break;
      // The length of 4 counts the terminating zero, which the comparison covers as well.
      if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(name, "GNU", 4) == 0) {
        static const char kHex[] = "0123456789abcdef";
        for (std::uint32_t k = 0; k < note.n_descsz; ++k) {
          out->push_back(kHex[desc[k] >> 4]);
          out->push_back(kHex[desc[k] & 15]);
        }
        return 1;
      }
      p = desc + ((note.n_descsz + 3) & ~3u);
    }
  }
  // A nonzero result ends dl_iterate_phdr, so shared libraries are not searched even when the
  // program has no build id; the string then stays empty and ProgramVersion falls back.
  return 1;
}

}  // namespace

void SetPictureCacheDirectory(std::filesystem::path directory) {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  state.directory = std::move(directory);
}

std::filesystem::path PictureCacheDirectory() {
  State& state = TheState();
  std::lock_guard lock(state.mutex);
  return state.directory;
}

const std::string& ProgramVersion() {
  static const std::string version = [] {
    std::string id;
    dl_iterate_phdr(BuildIdNote, &id);
    // Without a build id, the time this file was built stands in for it.
    return id.empty() ? std::string("built ") + __DATE__ + " " + __TIME__ : id;
  }();
  return version;
}

std::string Hex(std::uint64_t hash) {
  static const char kHex[] = "0123456789abcdef";
  std::string name(16, '0');
  // Highest four bits first, with leading zeros kept: 255 gives fourteen zeros and then "ff".
  // IsVersionFolder relies on this fixed width of 16.
  for (int i = 0; i < 16; ++i) name[static_cast<std::size_t>(i)] = kHex[(hash >> (60 - 4 * i)) & 15];
  return name;
}

// This program's folder in the cache: entries of another build are of no
// use to it, and are dropped when it first writes (see below).
const std::string& VersionFolder() {
  static const std::string folder = std::string(kVersionFolderPrefix) + Hex(Fnv(ProgramVersion().data(), ProgramVersion().size()));
  return folder;
}

// Whether a folder of the cache is one a build of this program made.
bool IsVersionFolder(const std::string& name) {
  std::string_view prefix = kVersionFolderPrefix;
  if (name.size() != prefix.size() + 16 || name.compare(0, prefix.size(), prefix) != 0) return false;
  return name.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

// Removes the folders other builds left in the cache, once a run for each
// cache: it holds one build's pictures, however often the program is
// rebuilt.
void DropOtherVersions(const std::filesystem::path& directory) {
  static std::mutex mutex;
  static std::set<std::filesystem::path> done;
  std::lock_guard lock(mutex);
  // Only the first call for a directory gets past this. The lock is held through the removal, so
  // another writer waits until it is done.
  if (!done.insert(directory).second) return;
  std::error_code error;
  std::vector<std::filesystem::path> others;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    std::string name = entry.path().filename().string();
    if (name != VersionFolder() && IsVersionFolder(name) && entry.is_directory(error)) others.push_back(entry.path());
  }
  // Removal waits until the listing is over, since changing a directory while iterating over it
  // leaves unspecified what the iterator sees.
  for (const std::filesystem::path& other : others) std::filesystem::remove_all(other, error);
}

std::filesystem::path CachedPictureFile(std::string_view key, int w, int h) {
  std::filesystem::path directory = PictureCacheDirectory();
  if (directory.empty()) return {};
  std::string full = FullKey(key, w, h);
  return directory / VersionFolder() / (Hex(Fnv(full.data(), full.size())) + ".picture");
}

// Layout: magic, key length (4 bytes), key, width (4), height (4), checksum (8), pixels.
// DecodeCachedPicture walks the same order, so change both together. The pixel count is not
// compared with w and h here; WriteCachedPicture does that before calling.
std::string EncodeCachedPicture(std::string_view storedKey, int w, int h, const std::vector<std::uint8_t>& pixels) {
  std::string out(kMagic, sizeof kMagic);
  PutU32(out, static_cast<std::uint32_t>(storedKey.size()));
  out += storedKey;
  PutU32(out, static_cast<std::uint32_t>(w));
  PutU32(out, static_cast<std::uint32_t>(h));
  PutU64(out, Checksum(pixels.data(), pixels.size()));
  out.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  return out;
}

bool DecodeCachedPicture(std::string_view entry, std::string_view storedKey, int w, int h,
                         std::vector<std::uint8_t>& pixels) {
  // The extra 256 leaves room for the size and version that FullKey appends to a key of up to
  // kMaxKey bytes.
  if (w <= 0 || h <= 0 || storedKey.size() > kMaxKey + 256) return false;
  std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (bytes > kMaxPixelBytes) return false;
  const std::size_t header = sizeof kMagic + 4 + storedKey.size() + 4 + 4 + 8;
  // This exact match keeps the fixed offsets below inside the entry. A 60-byte key and a 2 × 2
  // picture need 88 + 16 = 104 bytes.
  if (entry.size() != header + bytes) return false;
  const auto* p = reinterpret_cast<const std::uint8_t*>(entry.data());
  if (std::memcmp(p, kMagic, sizeof kMagic) != 0) return false;
  p += sizeof kMagic;
  if (GetLe(p, 4) != storedKey.size() || std::memcmp(p + 4, storedKey.data(), storedKey.size()) != 0) return false;
  p += 4 + storedKey.size();
  if (GetLe(p, 4) != static_cast<std::uint64_t>(w) || GetLe(p + 4, 4) != static_cast<std::uint64_t>(h)) return false;
  std::uint64_t sum = GetLe(p + 8, 8);
  p += 16;
  if (Checksum(p, bytes) != sum) return false;
  // Assigned only after the last check, so a refused entry leaves the caller's pixels as they
  // were.
  pixels.assign(p, p + bytes);
  return true;
}

bool ReadCachedPicture(std::string_view key, int w, int h, std::vector<std::uint8_t>& pixels) {
  if (w <= 0 || h <= 0 || key.size() > kMaxKey) return false;
  std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  if (bytes > kMaxPixelBytes) return false;
  std::filesystem::path file = CachedPictureFile(key, w, h);
  if (file.empty()) return false;
  std::string full = FullKey(key, w, h);
  const std::size_t header = sizeof kMagic + 4 + full.size() + 4 + 4 + 8;
  FileText data = ReadFileUpTo(file, header + bytes);
  // Missing is not refused: it is simply not there yet.
  if (data.missing) return false;
  State& state = TheState();
  // A file that exists but yields no text counts as refused, as does one that fails decoding.
  if (!data.text || !DecodeCachedPicture(*data.text, full, w, h, pixels)) {
    ++state.refused;
    return false;
  }
  ++state.read;
  return true;
}

bool WriteCachedPicture(std::string_view key, int w, int h, const std::vector<std::uint8_t>& pixels) {
  // Negative sizes are clamped before the cast, which would otherwise turn them into huge unsigned
  // values.
  std::size_t bytes = static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4;
  if (w <= 0 || h <= 0 || pixels.size() != bytes || bytes > kMaxPixelBytes || key.size() > kMaxKey) return false;
  std::filesystem::path file = CachedPictureFile(key, w, h);
  if (file.empty()) return false;
  std::error_code error;
  // The return value is also false when the folder already exists, so only the error code tells a
  // failure.
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) return false;
  // Two levels up from the file is the cache directory. Taking it from the path keeps to the
  // directory this write uses, even if another thread sets a new one meanwhile.
  DropOtherVersions(file.parent_path().parent_path());
  if (!WriteFileDurably(file, EncodeCachedPicture(FullKey(key, w, h), w, h, pixels)).empty()) return false;
  ++TheState().written;
  return true;
}

std::string CacheKeyOf(float r, float g, float b, float a) {
  char text[96];
  // %a prints the exact binary value in hexadecimal, so 1.0 becomes 0x1p+0. A finite float takes
  // at most 16 characters, so four with commas fit easily.
  std::snprintf(text, sizeof text, "%a,%a,%a,%a", static_cast<double>(r), static_cast<double>(g),
                static_cast<double>(b), static_cast<double>(a));
  return text;
}

PictureCacheCounts GetPictureCacheCounts() {
  State& state = TheState();
  return {state.read.load(), state.written.load(), state.refused.load()};
}

void ResetPictureCacheCounts() {
  State& state = TheState();
  state.read = 0;
  state.written = 0;
  state.refused = 0;
}

}  // namespace kv
