// picture_hashes: a line per picture the game paints in code, its name, its
// size and a hash of its pixels. Run it before and after a change to the
// painter or to a picture's code: the lines must be the same, pixel for
// pixel, unless the picture was meant to change.
//
//   build/release/bench/startup/picture_hashes > before.txt
//
// With --times each line also says how long the picture took to paint (or
// to read, with a picture cache: none is set here).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "career/equipment.h"
#include "career/flags.h"
#include "career/rank_badges.h"
#include "content/field_art.h"
#include "content/goal_art.h"
#include "content/pictures.h"
#include "content/stadium_art.h"
#include "engine/render/procedural_texture.h"
#include "platform/headless/headless_backend.h"
#include "startup/game_app.h"

namespace {

bool gTimes = false;

std::uint64_t Fnv(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t h = 1469598103934665603ull;
  for (std::uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

void Print(const std::string& name, const kv::ImageRef& image) {
  if (!image) {
    std::printf("%s none\n", name.c_str());
    return;
  }
  auto start = std::chrono::steady_clock::now();
  const std::vector<std::uint8_t>& pixels = image->Rgba();
  double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::printf("%s %dx%d %016llx", name.c_str(), image->width, image->height,
              static_cast<unsigned long long>(Fnv(pixels)));
  if (gTimes) std::printf(" %.2f ms", ms);
  std::printf("\n");
}

void PrintMaterial(const std::string& name, const kv::MaterialRef& material) {
  if (material && material->mainTexture) Print(name, material->mainTexture);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kv;
  gTimes = argc > 1 && std::string(argv[1]) == "--times";
  for (const std::string& name : PictureNames()) Print(name, FindPicture(name));
  for (int group = 0; group < kRankBadgeGroups; ++group) Print("RankBadge/" + std::to_string(group), DrawRankBadge(group));
  FlagImages flags;
  for (std::string_view team : kTeamNames) Print("Flag/" + std::string(team), flags.Get("Countries/" + std::string(team)));
  for (std::string_view region : kSssnDivisions) Print("Flag/" + std::string(region), flags.Get("Countries/" + std::string(region)));
  int item = 0;
  for (const EquipmentData& kind : MakeEquipment()) {
    for (const EquipmentItem& it : kind.Items) {
      int k = 0;
      for (const ImageRef& t : it.Texture) Print("Equipment/" + std::to_string(item) + "/" + std::to_string(k++), t);
      ++item;
    }
  }
  Print("Equipment/Diamond", DiamondBallTexture());

  FieldArt field = MakeFieldArt(FieldPlan{});
  PrintMaterial("Field/Grain", field.dry);
  PrintMaterial("Field/Paint", field.paintMaterial);
  StadiumArt stadium = MakeStadiumArt(StadiumPlan{});
  int part = 0;
  for (const StadiumPart& p : stadium.parts) PrintMaterial("Stadium/Part" + std::to_string(part++), p.material);
  PrintMaterial("Stadium/Sky", stadium.sky);
  GoalArt goal = MakeGoalArt(GoalPlan{});
  PrintMaterial("Goal/Net", goal.netMaterial);
  PrintMaterial("Goal/Pennant", MakeCornerFlagArt(-3, 3.1f, 2.1f, 1.25f, 0.5f).clothMaterial);

  for (int size : {16, 32, 64}) Print("SoftDot/" + std::to_string(size), MakeSoftDot(size));
  Print("Ring/32", MakeRing(32, 0.18f));
  Print("Ball", MakeBallTexture(128, 64, {0.55f, 0.27f, 0.12f, 1}, {0.97f, 0.97f, 0.95f, 1}));
  Print("Stripes", MakeStripes(64, 64, {0.20f, 0.52f, 0.18f, 1}, {0.25f, 0.60f, 0.22f, 1}, 2, false));
  Print("Checker", MakeChecker(64, 64, 16, {0.85f, 0.25f, 0.2f, 1}, {0.95f, 0.9f, 0.85f, 1}));

  // The boost badges are painted by the match scene as it is built.
  HeadlessBackend backend;
  GameAppOptions options;
  options.assetsDirectory = KICKVALE_ASSETS_DIR;
  GameApp app(backend, backend, options);
  app.RunFrame();
  for (const char* key : {"Boost/Cross", "Boost/0", "Boost/1", "Boost/2"}) {
    Print(key, SharedPicture(key, [] { return ImageRef(); }));
  }
  return 0;
}
