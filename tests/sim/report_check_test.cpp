// The server's check of a reported record: what the game writes passes,
// and each kind of fault alone is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/record.h"
#include "sim/report_check.h"

namespace kv {
namespace {

// Written by the game: `kickvale --headless --play -1 --bot 0.8 --seed 3
// --matches 1 --record-out FILE` (a season match of the bot at skill 0.8),
// as "mode,id,name,seed,,,,header,,,,log".
constexpr const char* kGameRecord =
    "1,0,SwiftCat14,626,,,,0,,,0,,,0,,,1,,,1,,,,.63,-10.8,656.5,,2.3,3.5,699.8,,2.23,32.1,699.5,,2.35,27.4,"
    "656.2,,2.53,44.8,699.5,,2.42,2.5,656.5,,2.63,-21.7,656.7,,2.75,-22.3,656.7,,2.88,75.6,699.3,,2.83,109.7,"
    "655.7,,3.03,149.2,698.9,,3.02,-22.2,656.7,,3.08,9.1,656.5,,3.2,62.3,699.5,,3.05,-70.3,657";

struct Record {
  std::string prefix;
  std::string action;
};

Record GameRecord() {
  std::vector<std::string> parts = SplitRecord(kGameRecord, ",,,,");
  EXPECT_EQ(parts.size(), 3u);
  return {parts.at(1), parts.at(2)};
}

TEST(ReportCheck, RecordsTheGameWritesPass) {
  Record game = GameRecord();
  EXPECT_EQ(CheckReportedRecord(game.prefix, game.action), std::nullopt);
  // The worked example of the format, with a boost; an empty log (a match
  // without a kick); the ends of every header range.
  EXPECT_EQ(CheckReportedRecord("3,,,1,,,12,,,7,,,1", "2.5,-1.2,612,,.75,Boost,1,,3.4,0,587.3"), std::nullopt);
  EXPECT_EQ(CheckReportedRecord("0,,,0,,,0,,,1,,,0", ""), std::nullopt);
  EXPECT_EQ(CheckReportedRecord("10,,,3,,,100,,,100,,,1", "600,0,500"), std::nullopt);
  // The widest and the nearest-to-straight kicks a swipe makes, inside
  // the launch rule's bounds by a little.
  EXPECT_EQ(CheckReportedRecord(game.prefix, "1,4129.5,500,,1,-4129.5,500,,1,0,754.5,,1,0,445.5"), std::nullopt);
}

TEST(ReportCheck, EachFaultAloneIsRefused) {
  Record game = GameRecord();
  const std::string header = game.prefix;  // 0,,,0,,,0,,,1,,,1
  const std::string log = game.action;
  struct Case {
    const char* what;
    const char* reason;  // a part of the refusal
    std::string prefix;
    std::string action;
  };
  const Case cases[] = {
      // The header.
      {"no header", "fields, not 5", "", log},
      {"four fields", "fields, not 5", "0,,,0,,,0,,,1", log},
      {"six fields", "fields, not 5", header + ",,,1", log},
      {"a field that is not a number", "not an integer", "0,,,0,,,x,,,1,,,1", log},
      {"a fraction", "not an integer", "0,,,0,,,0,,,1.5,,,1", log},
      {"a field with a space", "not an integer", "0,,,0 ,,,0,,,1,,,1", log},
      {"ball below 0", "ball", "-1,,,0,,,0,,,1,,,1", log},
      {"ball past the last item", "ball", "11,,,0,,,0,,,1,,,1", log},
      {"region 4", "region", "0,,,4,,,0,,,1,,,1", log},
      {"region -1", "region", "0,,,-1,,,0,,,1,,,1", log},
      {"popularity -1", "popularity", "0,,,0,,,-1,,,1,,,1", log},
      {"popularity 101", "popularity", "0,,,0,,,101,,,1,,,1", log},
      {"level 0", "level", "0,,,0,,,0,,,0,,,1", log},
      {"level 101", "level", "0,,,0,,,0,,,101,,,1", log},
      {"diamond 2", "diamond", "0,,,0,,,0,,,1,,,2", log},
      {"a header of a whole record's size", "header is longer", std::string(kMaxRecordBytes + 1, '1'), log},
      // The log's shape.
      {"a log that does not end whole", "fewer than three", header, log + ",,"},
      {"a leading separator", "fewer than three", header, ",," + log},
      {"two fields", "fewer than three", header, "1,600"},
      {"four fields", "more than three", header, "1,0,600,7"},
      {"a time that is not a number", "time", header, "a,0,600"},
      {"a kick that is not a number", "not two numbers", header, "1,0,60x"},
      {"nan", "not two numbers", header, "1,nan,600"},
      {"infinity", "not two numbers", header, "1,0,inf"},
      {"a number past a float", "not two numbers", header, "1,0,1e39"},
      {"a log over the record size", "log is longer", header, log + ",," + std::string(kMaxRecordBytes, '1')},
      // Kick vectors.
      {"too far right", "no swipe", header, "1,4130.2,600"},
      {"too far left", "no swipe", header, "1,-4130.2,600"},
      {"too strong", "no swipe", header, "1,0,755"},
      {"too weak", "no swipe", header, "1,0,444.9"},
      {"backwards", "no swipe", header, "1,0,-600"},
      // Waits.
      {"a negative wait", "negative", header, "1,0,600,,-0.1,0,600"},
      {"longer than the longest match", "600 s", header, "300,0,600,,300.1,0,600"},
      // Boosts.
      {"a second boost", "second boost", header, "1,Boost,0,,1,0,600,,1,Boost,2"},
      {"boost 3", "names no boost", header, "1,Boost,3"},
      {"boost -1", "names no boost", header, "1,Boost,-1"},
      {"a boost without an index", "names no boost", header, "1,Boost,"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> refusal = CheckReportedRecord(c.prefix, c.action);
    ASSERT_TRUE(refusal) << c.what;
    EXPECT_NE(refusal->find(c.reason), std::string::npos) << c.what << ": " << *refusal;
  }
}

TEST(ReportCheck, TheRefusalSaysWhy) {
  Record game = GameRecord();
  EXPECT_EQ(CheckReportedRecord("0,,,0,,,0,,,101,,,1", game.action), "the header's level 101 is not 1 to 100");
  EXPECT_EQ(CheckReportedRecord(game.prefix, "1,0,600,,1,0,-600"), "entry 2 has a kick (0,-600) no swipe makes");
  EXPECT_EQ(CheckReportedRecord(game.prefix, "1,Boost,0,,1,Boost,1"), "entry 2 is a second boost");
}

}  // namespace
}  // namespace kv
