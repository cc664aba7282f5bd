// Pictures painted in code, kept between runs: a second start reads them
// instead of painting them again.
//
// Each picture made with a cache key (Image::Later) is one file in the cache
// directory, named by a hash of its key, its size and the program's version
// (the build's own id), so a new build or a changed picture never finds an
// old entry. The files are in a folder of their build ("pictures-" and a
// hash of its version); the first entry a run writes drops the folders of
// other builds, so the cache never holds more than one build's pictures. An entry holds its key, its size and a checksum of its pixels;
// anything that does not match (a damaged, cut short or foreign file) is
// ignored and the picture painted and written again, so a broken entry is
// never shown. Entries are written durably and atomically (new file, then
// renamed over the old one).
//
// There is no cache until a directory is set: tests and tools never touch
// a user's cache unless they ask for one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Where entries are kept; an empty path turns the cache off (the default).
// Set it before pictures are painted (pictures being painted on other
// threads may see either directory).
void SetPictureCacheDirectory(std::filesystem::path directory);
std::filesystem::path PictureCacheDirectory();

// The entry's pixels (w × h × 4 bytes) into `pixels`, or false when there
// is no cache, no entry or no sound one.
bool ReadCachedPicture(std::string_view key, int w, int h, std::vector<std::uint8_t>& pixels);
// Writes the entry; false when there is no cache or it could not be written
// (the picture is then simply painted again next time).
bool WriteCachedPicture(std::string_view key, int w, int h, const std::vector<std::uint8_t>& pixels);
// The file the entry of that key and size is kept in (empty with no cache).
std::filesystem::path CachedPictureFile(std::string_view key, int w, int h);

// What the cache did since the last reset: entries read, written, and
// found but refused (damaged or not the picture asked for).
struct PictureCacheCounts {
  int read = 0;
  int written = 0;
  int refused = 0;
};
PictureCacheCounts GetPictureCacheCounts();
void ResetPictureCacheCounts();

// An entry's bytes, as a file holds them: `storedKey` is the whole key the
// entry is kept under (the picture's key, its size and the program). Decode
// takes the pixels out of an entry only if every part of it is as it must
// be for that key and size, or returns false; it reads nothing outside
// `entry` whatever the bytes are.
std::string EncodeCachedPicture(std::string_view storedKey, int w, int h, const std::vector<std::uint8_t>& pixels);
bool DecodeCachedPicture(std::string_view entry, std::string_view storedKey, int w, int h,
                         std::vector<std::uint8_t>& pixels);

// A colour as a part of a cache key: exactly, so two colours that paint
// differently never share an entry.
std::string CacheKeyOf(float r, float g, float b, float a);

// This build's version as the cache keys it: the executable's build id
// when it has one.
const std::string& ProgramVersion();

}  // namespace kv
