#include "engine/image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/picture_cache.h"

namespace kv {

namespace {

// Rounds half away from zero as std::lround does, without a call: for a
// float of 0..255 the sum in double is exact, so truncating it is the same.
std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(static_cast<double>(Clamp01(v) * 255.0f) + 0.5);
}

// Every picture made to be painted later, so PaintAhead can find those not
// painted yet. Weak: a picture nobody holds is never painted.
struct Registry {
  std::mutex mutex;
  std::vector<std::weak_ptr<Image>> later;
  std::size_t pruneAt = 64;
  std::vector<std::thread> threads;
  // While pictures are painted ahead, their cache entries wait here: a
  // disk's flushes would hold up the painting the first frame waits for.
  bool deferWrites = false;
  struct Write {
    std::string key;
    int w, h;
    std::vector<std::uint8_t> pixels;
  };
  std::vector<Write> writes;

  ~Registry() {
    for (std::thread& t : threads) t.join();
  }
};

// Writes the entries waiting, until there are none.
void WriteWaiting(Registry& registry) {
  for (;;) {
    Registry::Write write;
    {
      std::lock_guard lock(registry.mutex);
      if (registry.writes.empty()) return;
      write = std::move(registry.writes.back());
      registry.writes.pop_back();
    }
    WriteCachedPicture(write.key, write.w, write.h, write.pixels);
  }
}

Registry& TheRegistry() {
  // The cache's own state is made first, so it outlives any painting
  // thread the registry joins at exit.
  static const bool cacheFirst = (PictureCacheDirectory(), true);
  (void)cacheFirst;
  static Registry registry;
  return registry;
}

}  // namespace

struct Image::Pending {
  PaintFn paint;
  Color fill;
  std::string key;
  std::once_flag once;
  std::atomic<bool> painted{false};
};

Image::Image(int w, int h, Color fill) : width(std::max(w, 0)), height(std::max(h, 0)) {
  // Every pixel the same four bytes, worked out once.
  const std::uint8_t bytes[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  rgba_.resize(count * 4);
  std::uint8_t* p = rgba_.data();
  for (std::size_t i = 0; i < count; ++i, p += 4) {
    p[0] = bytes[0];
    p[1] = bytes[1];
    p[2] = bytes[2];
    p[3] = bytes[3];
  }
}

Image::Image(const Image& other) : width(other.width), height(other.height), version(other.version), rgba_(other.Rgba()) {}

Image& Image::operator=(const Image& other) {
  if (this == &other) return *this;
  rgba_ = other.Rgba();
  width = other.width;
  height = other.height;
  version = other.version;
  pending_.reset();
  return *this;
}

Image::Image(Image&& other) noexcept
    : width(other.width),
      height(other.height),
      version(other.version),
      rgba_(std::move(other.rgba_)),
      pending_(std::move(other.pending_)) {}

Image& Image::operator=(Image&& other) noexcept {
  if (this == &other) return *this;
  width = other.width;
  height = other.height;
  version = other.version;
  rgba_ = std::move(other.rgba_);
  pending_ = std::move(other.pending_);
  return *this;
}

Image::~Image() = default;

ImageRef Image::Later(int w, int h, Color fill, PaintFn paint, std::string cacheKey) {
  auto image = std::make_shared<Image>();
  image->width = std::max(w, 0);
  image->height = std::max(h, 0);
  image->pending_ = std::make_shared<Pending>();
  image->pending_->paint = std::move(paint);
  image->pending_->fill = fill;
  image->pending_->key = std::move(cacheKey);
  Registry& registry = TheRegistry();
  std::lock_guard lock(registry.mutex);
  if (registry.later.size() >= registry.pruneAt) {
    std::erase_if(registry.later, [](const std::weak_ptr<Image>& weak) {
      ImageRef held = weak.lock();
      return !held || held->Painted();
    });
    registry.pruneAt = std::max<std::size_t>(64, registry.later.size() * 2);
  }
  registry.later.push_back(image);
  return image;
}

bool Image::Painted() const { return !pending_ || pending_->painted.load(std::memory_order_acquire); }

const std::string& Image::CacheKey() const {
  static const std::string kNone;
  return pending_ ? pending_->key : kNone;
}

void Image::EnsurePainted() const {
  if (Painted()) return;
  Pending& pending = *pending_;
  bool write = false;
  std::call_once(pending.once, [&] {
    std::vector<std::uint8_t> pixels;
    if (!pending.key.empty() && ReadCachedPicture(pending.key, width, height, pixels)) {
      rgba_ = std::move(pixels);
    } else {
      Image canvas(width, height, pending.fill);
      if (pending.paint) pending.paint(canvas);
      // A painter that changed the canvas's size painted something else:
      // the picture keeps its size, and shows clear rather than garbled.
      std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
      if (canvas.width != width || canvas.height != height || canvas.rgba_.size() != bytes) {
        canvas = Image(width, height, {1, 1, 1, 0});
      }
      rgba_ = std::move(canvas.rgba_);
      write = !pending.key.empty();
    }
    pending.paint = nullptr;  // what it captured is no longer needed
    pending.painted.store(true, std::memory_order_release);
  });
  // Written once the picture is usable: whoever waits for it does not wait
  // for the disk too.
  if (!write) return;
  Registry& registry = TheRegistry();
  {
    std::lock_guard lock(registry.mutex);
    if (registry.deferWrites) {
      registry.writes.push_back({pending.key, width, height, rgba_});
      return;
    }
  }
  WriteCachedPicture(pending.key, width, height, rgba_);
}

const std::vector<std::uint8_t>& Image::Rgba() const {
  EnsurePainted();
  return rgba_;
}

std::vector<std::uint8_t>& Image::Rgba() {
  EnsurePainted();
  return rgba_;
}

Color Image::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
  const std::uint8_t* p = &Rgba()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::SetPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = &Rgba()[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

void PaintAhead(int threads) {
  Registry& registry = TheRegistry();
  std::vector<ImageRef> waiting;
  {
    std::lock_guard lock(registry.mutex);
    for (const std::weak_ptr<Image>& weak : registry.later) {
      if (ImageRef image = weak.lock(); image && !image->Painted()) waiting.push_back(std::move(image));
    }
  }
  if (waiting.empty()) return;
  std::stable_sort(waiting.begin(), waiting.end(), [](const ImageRef& a, const ImageRef& b) {
    return static_cast<long long>(a->width) * a->height > static_cast<long long>(b->width) * b->height;
  });
  auto shared = std::make_shared<std::vector<ImageRef>>(std::move(waiting));
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  threads = std::clamp(threads, 1, static_cast<int>(shared->size()));
  std::lock_guard lock(registry.mutex);
  registry.deferWrites = true;
  for (int t = 0; t < threads; ++t) {
    registry.threads.emplace_back([shared, next, &registry] {
      for (std::size_t i = next->fetch_add(1); i < shared->size(); i = next->fetch_add(1)) {
        (void)(*shared)[i]->Rgba();
        (*shared)[i].reset();  // let go as soon as it is painted
      }
      // Everything is painted: now the cache's entries.
      WriteWaiting(registry);
    });
  }
}

void WaitForPaintAhead() {
  Registry& registry = TheRegistry();
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(registry.mutex);
    threads.swap(registry.threads);
  }
  for (std::thread& t : threads) t.join();
  {
    std::lock_guard lock(registry.mutex);
    if (registry.threads.empty()) registry.deferWrites = false;
  }
  WriteWaiting(registry);
}

}  // namespace kv
