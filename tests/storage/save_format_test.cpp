// The file format: a committed save file pins every constant, and the
// pieces of the format behave at their edges.
#include <gtest/gtest.h>

#include "storage/save_format.h"
#include "storage/save_values.h"
#include "store_fixture.h"

namespace kv {
namespace {

using SaveFormatTest = StoreTest;

// data/pinned/faults.def was written by the store when the format was
// fixed. If this test fails, a format constant changed and every existing
// save would be lost: change the constant back.
TEST_F(SaveFormatTest, ACommittedSaveFileStillReadsAndIsWrittenTheSame) {
  const std::filesystem::path pinned = std::filesystem::path(STORAGE_TEST_DATA) / "pinned" / "faults.def";
  const std::string committed = ReadFile(pinned).value_or("");
  ASSERT_FALSE(committed.empty()) << pinned;
  Write(Saver::kFileName, committed);
  {
    auto app = NewLaunch();
    Saver& s = app->saver;
    s.Open();
    ASSERT_EQ(s.Source(), SaveSource::Main);
    EXPECT_EQ(s.GetInt("Currency"), 1234);
    EXPECT_EQ(s.GetInt("o9i6fv3vn"), 56789);
    EXPECT_EQ(s.GetInt("OnlineTeam"), -1);
    EXPECT_EQ(s.GetFloat("SwipeSensitivity"), 1.25f);
    EXPECT_TRUE(s.GetBoolean("ClaimedPrizeBefore"));
    EXPECT_FALSE(s.GetBoolean("MusicOff"));
    EXPECT_EQ(s.GetDate("LastPrize"), MakeDateTime(2024, 3, 14, 15, 9, 26));
    EXPECT_EQ(s.Get("PlayerName"), "Kick`er Ünal");
    EXPECT_EQ(s.Data().size(), 8u);
    std::filesystem::remove(dir / Saver::kFileName);
    ASSERT_TRUE(s.Save());
  }
  EXPECT_EQ(Text(Saver::kFileName), committed);
}

TEST(SaveFormatPieces, KeysScrambleAndComeBack) {
  // ":" of a one-letter key lands on the grave accent and is written as
  // code 30 instead, so no key ever holds the separator.
  EXPECT_EQ(ScrambleKey(":"), std::string(1, kScrambledGrave));
  const std::string keys[] = {"Currency", "o9i6fv3vn", ":", "a`b", "~ plain tilde", " !}", "Ünal", "PDelivery7", ""};
  for (const std::string& key : keys) {
    std::string scrambled = ScrambleKey(key);
    EXPECT_EQ(scrambled.find(kChunkSeparator), std::string::npos) << key;
    EXPECT_EQ(scrambled.size(), key.size());
    EXPECT_EQ(UnscrambleKey(scrambled), key);
  }
  EXPECT_NE(ScrambleKey("Currency"), "Currency");
  EXPECT_EQ(ScrambleKey("~"), "~");  // 126 is outside the rotated codes
}

TEST(SaveFormatPieces, CodesAndLengthsCountUtf16Units) {
  EXPECT_EQ(Utf16Length("abc"), 3u);
  EXPECT_EQ(Utf16Length("Ünal"), 4u);
  EXPECT_EQ(Utf16Length("😀"), 2u);      // outside the basic plane: a surrogate pair
  EXPECT_EQ(Utf16Length("\xff\xc3"), 2u);  // broken bytes count one each
  EXPECT_EQ(FirstUtf16Unit("Ünal"), 0xDCu);
  EXPECT_EQ(FirstUtf16Unit("😀"), 0xD83Du);
  EXPECT_EQ(FirstUtf16Unit("\xe2\x82"), 0xFFFDu);  // cut short
  EXPECT_EQ(FirstUtf16Unit("\xed\xa0\x80"), 0xFFFDu);  // an encoded surrogate is not UTF-8
}

TEST(SaveFormatPieces, ParsingOddFiles) {
  auto valid = [](std::string line2, std::uint32_t pairs, std::uint32_t sum) {
    std::uint32_t keySum = 0;
    for (char c : kStoreKey) keySum += static_cast<unsigned char>(c);
    return std::to_string(VerificationNumber(keySum + sum, pairs, Utf16Length(line2))) + "\n" + line2 + "\n";
  };
  struct Case {
    std::string text;
    SaveFileStatus status;
    std::size_t pairs;
  };
  const Case cases[] = {
      {"", SaveFileStatus::DamagedFirstLine, 0},
      {"\n\n", SaveFileStatus::DamagedFirstLine, 0},
      {"12 34\n\n", SaveFileStatus::DamagedFirstLine, 0},
      {"99999999999\n\n", SaveFileStatus::DamagedFirstLine, 0},
      {"12", SaveFileStatus::Unreadable, 0},
      {"12\n", SaveFileStatus::Unreadable, 0},
      {valid("", 0, 0), SaveFileStatus::Good, 0},
      {" " + valid("", 0, 0), SaveFileStatus::Good, 0},  // spaces around the number are allowed
      {valid("", 0, 0) + "a third line\n", SaveFileStatus::Good, 0},
      {valid("k`v", 1, 'v'), SaveFileStatus::Good, 1},
      {valid("k`v`odd", 1, 'v'), SaveFileStatus::Good, 1},  // a key without a value is not a pair
      {valid("k`v", 1, 'v').substr(0, valid("k`v", 1, 'v').size() - 1), SaveFileStatus::Good, 1},
      {valid("k`v", 1, 'w'), SaveFileStatus::FailedVerification, 0},
      {valid("k`", 1, 0), SaveFileStatus::Unreadable, 0},  // a pair without a value
  };
  for (const Case& c : cases) {
    ParsedSaveFile parsed = ParseSaveFile(c.text);
    EXPECT_EQ(parsed.status, c.status) << c.text;
    EXPECT_EQ(parsed.table.size(), c.pairs) << c.text;
  }
}

TEST(SaveFormatPieces, DatesInTheUsForm) {
  const std::pair<DateTime, const char*> written[] = {
      {MakeDateTime(2011, 1, 1, 1, 0, 0), "1/1/2011 1:00:00 AM"},
      {MakeDateTime(1999, 12, 31, 23, 59, 59), "12/31/1999 11:59:59 PM"},
      {MakeDateTime(2024, 2, 29, 12, 0, 5), "2/29/2024 12:00:05 PM"},
      {MakeDateTime(2024, 7, 4, 0, 30, 0), "7/4/2024 12:30:00 AM"},
      {MakeDateTime(1, 1, 1), "1/1/0001 12:00:00 AM"},
  };
  for (auto [when, text] : written) {
    EXPECT_EQ(FormatUsDate(when), text);
    EXPECT_EQ(ParseUsDate(text), when) << text;
  }
  EXPECT_EQ(ParseUsDate("03/14/2024 15:09"), MakeDateTime(2024, 3, 14, 15, 9, 0));
  EXPECT_EQ(ParseUsDate("3/14/2024"), MakeDateTime(2024, 3, 14));
  EXPECT_EQ(ParseUsDate("3/14/2024 3:09 pm"), MakeDateTime(2024, 3, 14, 15, 9, 0));
  for (const char* bad : {"", "2/30/2024 1:00:00 AM", "13/1/2024", "1/1/24", "1/1/2024 13:00:00 PM",
                          "1/1/2024 1:60:00", "1/1/2024 1:00:00 AM x", "14.3.2024", "0/1/2024"}) {
    EXPECT_FALSE(ParseUsDate(bad)) << bad;
  }
}

}  // namespace
}  // namespace kv
