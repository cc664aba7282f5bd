// Pictures painted in code: painted on first use only, the same pixels
// however they are reached (painted here, on other threads, or read back
// from the picture cache), and a cache entry that is not sound is painted
// again rather than shown.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include "content/stadium_art.h"
#include "engine/files.h"
#include "engine/picture_cache.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/painter.h"
#include "look_fixture.h"
#include "platform/temporary_directory.h"

namespace kv {
namespace {

// A picture whose painting is counted: a glowing ring over a gradient.
ImageRef CountedPicture(std::atomic<int>& paints, std::string key = {}) {
  // The size and the ground colour are given now, the painting function only kept for later. It
  // holds `paints` by reference, so the counter must outlive each picture that may still be
  // painted. An empty `key` keeps the picture out of the cache.
  return Image::Later(48, 32, {0.2f, 0.3f, 0.4f, 1}, [&paints](Image& canvas) {
    // Atomic in the callers, since the painting may run on another thread than the one that reads
    // the count.
    ++paints;
    Painter painter(canvas);
    painter.Fill(PaintShape::Rect({0, 0}, {48, 32}), Paint::Linear({0, 0}, {1, 0, 0, 0.5f}, {48, 32}, {0, 0, 1, 1}));
    PaintShape ring = PaintShape::Circle({24, 16}, 10);
    painter.Glow(ring, 4, {1, 1, 0, 0.6f});
    painter.Outline(ring, 2, Paint::Solid({1, 1, 1, 1}));
  }, std::move(key));
}

// The same picture painted at once, as it was before pictures waited.
std::vector<std::uint8_t> PaintedAtOnce() {
  // Size, ground colour, shapes and their order must match CountedPicture exactly: the tests
  // compare the two byte for byte, so a change to one needs the same change in the other. The
  // gradient starts half transparent, so even the ground colour shows in the result.
  Image canvas(48, 32, {0.2f, 0.3f, 0.4f, 1});
  Painter painter(canvas);
  painter.Fill(PaintShape::Rect({0, 0}, {48, 32}), Paint::Linear({0, 0}, {1, 0, 0, 0.5f}, {48, 32}, {0, 0, 1, 1}));
  PaintShape ring = PaintShape::Circle({24, 16}, 10);
  painter.Glow(ring, 4, {1, 1, 0, 0.6f});
  painter.Outline(ring, 2, Paint::Solid({1, 1, 1, 1}));
  return canvas.Rgba();
}

TEST(PaintedPictureTest, IsPaintedOnceOnFirstUseWithThePixelsOfPaintingAtOnce) {
  std::atomic<int> paints{0};
  ImageRef image = CountedPicture(paints);
  // Asking for the size must not start the painting; the count of 0 below is checked after these
  // reads for that reason.
  EXPECT_EQ(image->width, 48);
  EXPECT_EQ(image->height, 32);
  EXPECT_FALSE(image->Painted());
  EXPECT_EQ(paints, 0) << "made is not painted";

  Image copy = *image;  // a copy is of the painted pixels
  EXPECT_EQ(paints, 1);
  EXPECT_TRUE(image->Painted());
  EXPECT_EQ(copy.Rgba(), PaintedAtOnce());
  EXPECT_EQ(image->Rgba(), PaintedAtOnce());
  // Reading a single pixel is one more way in, and it too must leave the count at 1.
  EXPECT_EQ(image->Pixel(0, 0).a, copy.Pixel(0, 0).a);
  EXPECT_EQ(paints, 1) << "painted once, however often used";
}

TEST(PaintedPictureTest, ManyThreadsAskingAtOnceGetOnePaintingAndTheSamePixels) {
  std::atomic<int> paints{0};
  ImageRef image = CountedPicture(paints);
  // One slot for each thread, made before any starts: the threads write to different elements, so
  // the vector itself needs no lock.
  std::vector<std::vector<std::uint8_t>> seen(8);
  std::vector<std::thread> threads;
  // `t` is captured by value because the loop goes on changing it while the threads run.
  for (std::size_t t = 0; t < seen.size(); ++t) threads.emplace_back([&, t] { seen[t] = image->Rgba(); });
  // Joined before anything is checked, so that `seen` is complete and no thread still uses the
  // locals.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(paints, 1);
  for (const auto& pixels : seen) EXPECT_EQ(pixels, PaintedAtOnce());
}

TEST(PaintedPictureTest, PaintAheadPaintsWhatIsWaitingAndSkipsWhatIsGone) {
  std::atomic<int> paints{0};
  std::vector<ImageRef> kept;
  for (int k = 0; k < 6; ++k) kept.push_back(CountedPicture(paints));
  { ImageRef dropped = CountedPicture(paints); }  // nobody holds it: never painted
  PaintAhead(3);
  // Used while the threads may still be at it: waits for its painting.
  EXPECT_EQ(kept.front()->Rgba(), PaintedAtOnce());
  // Besides finishing the pictures for the checks, this keeps `paints` from going out of scope
  // while a painting could still count in it.
  WaitForPaintAhead();
  for (const ImageRef& image : kept) EXPECT_TRUE(image->Painted());
  // Seven were made: the dropped one must not count, and the front one, used early, must not count
  // twice.
  EXPECT_EQ(paints, 6);
}

TEST(PaintedPictureTest, AMatchSceneBuiltHeadlessPaintsNoneOfItsTextures) {
  HeadlessBackend backend;
  GameApp app(backend, backend, look_test::SeasonMatch(&backend));
  // Whole frames are run, not just the start, so that a pixel read made during a frame would show
  // up as a painted texture.
  for (int frame = 0; frame < 3; ++frame) app.RunFrame();
  int textures = 0, painted = 0;
  // A std::function rather than a plain lambda, because the visit calls itself by name for the
  // children.
  std::function<void(const Node&)> visit = [&](const Node& node) {
    if (const auto* renderer = node.Get<MeshRenderer>(); renderer && renderer->material && renderer->material->mainTexture) {
      ++textures;
      // Adds 1 for a painted texture and 0 for a waiting one. A texture shared by two renderers is
      // counted twice in both totals.
      painted += renderer->material->mainTexture->Painted();
    }
    for (std::size_t i = 0; i < node.ChildCount(); ++i) visit(node.Child(i));
  };
  Scene& scene = app.GetEngine().GetScene();
  for (std::size_t i = 0; i < scene.RootCount(); ++i) visit(scene.Root(i));
  // Without this the next check would pass on a scene where no texture was found.
  EXPECT_GT(textures, 5) << "the field, the stadium and the goal are textured";
  EXPECT_EQ(painted, 0) << "nothing is drawn headless, so nothing need be painted";
}

// The picture cache in a directory of the test's own.
class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetPictureCacheDirectory(dir_.Path() / "cache");
    // The counts outlive a single test, so they start from zero here and the tests can expect
    // exact numbers.
    ResetPictureCacheCounts();
  }
  // Runs before `dir_` is destroyed, so the cache has let go of the directory by then.
  void TearDown() override { SetPictureCacheDirectory({}); }

  TemporaryDirectory dir_;
};

TEST_F(PictureCacheTest, ASecondRunReadsThePictureInsteadOfPaintingIt) {
  std::atomic<int> paints{0};
  ASSERT_EQ(CountedPicture(paints, "Test/Ring/1")->Rgba(), PaintedAtOnce());
  EXPECT_EQ(GetPictureCacheCounts().written, 1);
  EXPECT_TRUE(std::filesystem::exists(CachedPictureFile("Test/Ring/1", 48, 32)));

  // As the next start: a new picture of the same key.
  EXPECT_EQ(CountedPicture(paints, "Test/Ring/1")->Rgba(), PaintedAtOnce());
  EXPECT_EQ(paints, 1) << "read, not painted";
  EXPECT_EQ(GetPictureCacheCounts().read, 1);

  // Another key (another version of the picture's code) is painted.
  EXPECT_EQ(CountedPicture(paints, "Test/Ring/2")->Rgba(), PaintedAtOnce());
  EXPECT_EQ(paints, 2);
  // No key, no cache.
  (void)CountedPicture(paints)->Rgba();
  EXPECT_EQ(paints, 3);
  // Two keys, two entries: the reading and the picture without a key added none.
  EXPECT_EQ(GetPictureCacheCounts().written, 2);
}

TEST_F(PictureCacheTest, ADamagedEntryIsPaintedAgainAndWrittenAfresh) {
  const std::string key = "Test/Ring/1";
  struct Damage {
    const char* what;
    std::function<void(std::string&)> apply;
  };
  const Damage damages[] = {
      {"a pixel changed", [](std::string& s) { s[s.size() - 7] ^= 0x10; }},
      {"cut short", [](std::string& s) { s.resize(s.size() - 100); }},
      {"a byte too many", [](std::string& s) { s.push_back('x'); }},
      {"empty", [](std::string& s) { s.clear(); }},
      {"another format", [](std::string& s) { s[0] = 'X'; }},
      {"its key changed", [](std::string& s) { s[14] ^= 1; }},
      {"its size changed",
       [](std::string& s) {
         // After the magic, the key's length and the key: the width.
         std::size_t keyLength = static_cast<std::uint8_t>(s[8]) | static_cast<std::size_t>(static_cast<std::uint8_t>(s[9])) << 8;
         // With the 11 characters of "Test/Ring/1" the width starts at byte 12 + 11 = 23. The
         // change of s[14] above hits the key's third character, turning "Test" into "Tert".
         s[12 + keyLength] ^= 1;
       }},
  };
  std::atomic<int> paints{0};
  ASSERT_EQ(CountedPicture(paints, key)->Rgba(), PaintedAtOnce());
  std::filesystem::path file = CachedPictureFile(key, 48, 32);
  // Each damage is applied to a copy of these bytes, so the damages never add up.
  const std::string sound = *ReadFile(file);
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::string bytes = sound;
    damage.apply(bytes);
    ASSERT_TRUE(WriteFileDurably(file, bytes).empty());
    // The counts run on through the loop, so each round compares with its own start: one painting
    // before it, eight after the seven damages.
    int paintsBefore = paints;
    int refusedBefore = GetPictureCacheCounts().refused;
    EXPECT_EQ(CountedPicture(paints, key)->Rgba(), PaintedAtOnce()) << "never shown broken";
    EXPECT_EQ(paints, paintsBefore + 1) << "painted again";
    EXPECT_EQ(GetPictureCacheCounts().refused, refusedBefore + 1);
    // Equal bytes also mean that the same picture is always written the same way.
    EXPECT_EQ(*ReadFile(file), sound) << "written afresh";
  }
}

TEST_F(PictureCacheTest, AnotherBuildsPicturesAreDroppedAndNothingElse) {
  std::filesystem::path cache = dir_.Path() / "cache";
  std::filesystem::create_directories(cache / "pictures-0123456789abcdef");
  ASSERT_TRUE(WriteFileDurably(cache / "pictures-0123456789abcdef" / "old.picture", "old").empty());
  // Both kept names are near misses: a directory with another name, and a file that starts with
  // "pictures" but is not such a directory.
  std::filesystem::create_directories(cache / "notes");  // not the cache's: kept
  ASSERT_TRUE(WriteFileDurably(cache / "pictures.txt", "kept").empty());
  std::atomic<int> paints{0};
  (void)CountedPicture(paints, "Test/Ring/1")->Rgba();
  // The old directory was made after SetUp chose the cache, so it is the use of a keyed picture
  // that clears it away.
  EXPECT_FALSE(std::filesystem::exists(cache / "pictures-0123456789abcdef"));
  EXPECT_TRUE(std::filesystem::exists(cache / "notes"));
  EXPECT_TRUE(std::filesystem::exists(cache / "pictures.txt"));
  EXPECT_TRUE(std::filesystem::exists(CachedPictureFile("Test/Ring/1", 48, 32)));
}

TEST_F(PictureCacheTest, AStadiumsPicturesAreKeptApartByItsColours) {
  // The plans differ in the home colour alone, so a difference in key or pixels can come from
  // nothing else.
  StadiumPlan home, other;
  other.home = {0.5f, 0.1f, 0.1f, 1};
  ImageRef a = MakeStadiumArt(home).parts[0].material->mainTexture;
  ImageRef b = MakeStadiumArt(other).parts[0].material->mainTexture;
  ASSERT_FALSE(a->CacheKey().empty());
  EXPECT_NE(a->CacheKey(), b->CacheKey());
  std::vector<std::uint8_t> first = a->Rgba();
  EXPECT_NE(b->Rgba(), first) << "the crowd wears the home colours";
  // Read back from the cache, the same crowd.
  ImageRef again = MakeStadiumArt(home).parts[0].material->mainTexture;
  EXPECT_EQ(again->Rgba(), first);
  // The first two pictures had different keys and were painted; only the third found an entry.
  EXPECT_EQ(GetPictureCacheCounts().read, 1);
}

}  // namespace
}  // namespace kv
