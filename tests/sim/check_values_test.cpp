// The check values game and server compute alike. The expected values were
// computed apart from this code (MD5 of the nested texts, UTF-16 lengths
// and code sums, 32-bit wrapping), so a change of formula or of how a text
// is counted shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "sim/check_values.h"

namespace kv {
namespace {

// Within each array the values differ, so a formula that swapped two of them would give other
// results. Signs are mixed and 1000003 is large enough to push a product past 32 bits. kKeysText
// spells out the same values, and ReadsEveryValue compares the two, so change both together.
CheckKeys TestKeys() {
  CheckKeys keys;
  keys.claiming = {37, -1200};
  keys.friends = {41, 7, 900};
  keys.soards = {13, -17, 19, 1000003, -5};
  keys.getWinsPieces = {"gA", "gB", "gC", "gD"};
  keys.addWinsPieces = {"aA", "aB", "aC", "aD", "aE"};
  keys.addWinsOffset = 250;
  return keys;
}

TEST(CheckValues, PolynomialsCountUtf16UnitsAndWrapIn32Bits) {
  CheckKeys keys = TestKeys();
  EXPECT_EQ(ClaimingVcode(keys, ""), -1200);
  // The text counts by its length: 9 units * 37 - 1200 = -867. The escape %2B counts as three
  // units and is not decoded first.
  EXPECT_EQ(ClaimingVcode(keys, "abc%2Bdef"), -867);
  EXPECT_EQ(ClaimingVcode(keys, std::string(40, 'x')), 280);

  // The first text counts by length, the second by the sum of its codes: 5 * 41 + 348 * 7 + 900 =
  // 3541.
  EXPECT_EQ(FriendsVcode(keys, "dev-1", "ABC123"), 3541);
  // "é" is one unit, the emoji two (a surrogate pair).
  EXPECT_EQ(FriendsVcode(keys, "\xC3\xA9\xF0\x9F\x98\x80", "ZZZZZZ"), 4803);
  EXPECT_EQ(FriendsVcode(keys, "", ""), 900);
  // A byte that is not UTF-8 counts as U+FFFD (65533).
  EXPECT_EQ(FriendsVcode(keys, "", "\xFF" "A"), 7 * (65533 + 65) + 900);

  // Both names count by length: 6 * 13 - 8 * 17 + 3 * 19 = -1, then 1234 * 1000003 - 5 is added.
  EXPECT_EQ(SoardsVcode(keys, "Kicker", "Kickvale", 3, 1234), 1234003696);
  // The first name is 5 units, its emoji taking two: 65 - 136 - 19 + 0 - 5 = -95.
  EXPECT_EQ(SoardsVcode(keys, "Zo\xC3\xAB\xF0\x9F\x98\x80", "Kickvale", -1, 0), -95);
  // The last argument is wider than 32 bits. The full sum 5000015000000124 keeps only its low 32
  // bits, 3052557948, which read as signed is -1242409348.
  EXPECT_EQ(SoardsVcode(keys, "a", "b", 7, 5000000000), -1242409348);
  EXPECT_EQ(SoardsVcode(keys, "", "", 0, -7), -7000026);
}

TEST(CheckValues, ProofsNestTheirPieces) {
  CheckKeys keys = TestKeys();
  EXPECT_EQ(GetWinsScra(keys, "dev-1"), "620b7c92004487c2c9d9fefded0f0cb4");
  EXPECT_EQ(GetWinsScra(keys, "\xC3\xA9"), "80f841a0fb4b88d7f0c8c907c870a34a");
  // Region 2 enters the proof as 2 + 250 = 252.
  EXPECT_EQ(AddWinsScra(keys, "dev-1", 2, "s3cret"), "784d91e384c4b88b737dd769eddb8cc8");
  EXPECT_EQ(AddWinsScra(keys, "\xC3\xA9", 0, ""), "24ad7f7130dc6ac92860f6521104acc1");
  // The region plus the offset wraps as the game's int does.
  EXPECT_EQ(AddWinsScra(keys, "d", 2147483647, "x"), "c4ad263ee9263f0e99a887ab0f40df9d");
  // Every piece and every input takes part.
  EXPECT_NE(AddWinsScra(keys, "dev-1", 3, "s3cret"), AddWinsScra(keys, "dev-1", 2, "s3cret"));
  EXPECT_NE(AddWinsScra(keys, "dev-1", 2, "s3cres"), AddWinsScra(keys, "dev-1", 2, "s3cret"));
  // Changes one piece at a time, so a piece left out of the nesting fails under its own index.
  for (std::size_t i = 0; i < keys.addWinsPieces.size(); ++i) {
    CheckKeys other = keys;
    other.addWinsPieces[i] += "!";
    EXPECT_NE(AddWinsScra(other, "dev-1", 2, "s3cret"), AddWinsScra(keys, "dev-1", 2, "s3cret")) << i;
  }
}

constexpr const char* kKeysText = R"({
  "claiming": [37, -1200],
  "friends": [41, 7, 900],
  "soards": [13, -17, 19, 1000003, -5],
  "getWinsPieces": ["gA", "gB", "gC", "gD"],
  "addWinsPieces": ["aA", "aB", "aC", "aD", "aE"],
  "addWinsOffset": 250
})";

// Swaps the first occurrence only. If the pattern is gone from the text, the test fails here, so a
// case can't go on unnoticed with unchanged input after kKeysText is edited.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(CheckKeysFile, ReadsEveryValue) {
  std::string error;
  std::optional<CheckKeys> keys = ReadCheckKeys(kKeysText, &error);
  ASSERT_TRUE(keys) << error;
  CheckKeys expected = TestKeys();
  EXPECT_EQ(keys->claiming, expected.claiming);
  EXPECT_EQ(keys->friends, expected.friends);
  EXPECT_EQ(keys->soards, expected.soards);
  EXPECT_EQ(keys->getWinsPieces, expected.getWinsPieces);
  EXPECT_EQ(keys->addWinsPieces, expected.addWinsPieces);
  EXPECT_EQ(keys->addWinsOffset, expected.addWinsOffset);
}

TEST(CheckKeysFile, RefusesMissingWrongAndStrangeValues) {
  struct Case {
    std::string text;
    std::string reason;  // a part of the error
  };
  const std::string base = kKeysText;
  // Most cases break one thing in the valid text. Where a single element is wrong, the reason
  // includes its index. 2147483648 and -2147483649 lie one step outside the 32-bit range, and
  // 250.0 is refused although its value is whole.
  const Case cases[] = {
      {"", "not JSON"},
      {"[1, 2]", "not a JSON object"},
      {base.substr(0, base.size() - 3), "not JSON"},
      {Replaced(base, R"("claiming": [37, -1200],)", ""), "missing claiming"},
      {Replaced(base, R"(,
  "addWinsOffset": 250)", ""), "missing addWinsOffset"},
      {Replaced(base, "[37, -1200]", "[37]"), "claiming"},
      {Replaced(base, "[37, -1200]", "[37, -1200, 1]"), "claiming"},
      {Replaced(base, "[41, 7, 900]", "[41, 7.5, 900]"), "friends[1]"},
      {Replaced(base, "[41, 7, 900]", R"([41, "7", 900])"), "friends[1]"},
      {Replaced(base, "1000003", "2147483648"), "soards[3]"},
      {Replaced(base, "-1200", "-2147483649"), "claiming[1]"},
      {Replaced(base, R"("gB")", "7"), "getWinsPieces[1]"},
      {Replaced(base, R"(, "aE"])", "]"), "addWinsPieces"},
      {Replaced(base, "250", "250.0"), "addWinsOffset"},
      {Replaced(base, "250", R"("250")"), "addWinsOffset"},
      {Replaced(base, R"("soards")", R"("soard")"), "unknown check key soard"},
      {base + std::string(64 * 1024, ' '), "64 KiB"},
      // Deep nesting within the size limit reads without deep recursion.
      {std::string(60000, '['), "not JSON"},
      {"{\"claiming\": " + std::string(30000, '[') + std::string(30000, ']') + "}", "claiming"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by an earlier one can't satisfy the search
    // below.
    std::string error;
    EXPECT_FALSE(ReadCheckKeys(c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << error << " / " << c.reason;
  }
  // The 32-bit ends themselves are values.
  EXPECT_TRUE(ReadCheckKeys(Replaced(Replaced(base, "1000003", "2147483647"), "-1200", "-2147483648")));
}

TEST(CheckKeysFile, TheDevelopmentFileLoads) {
  std::string error;
  std::optional<CheckKeys> keys = LoadCheckKeys(DevelopmentCheckKeysPath(), &error);
  ASSERT_TRUE(keys) << error;
  // Real pieces, not placeholders: each one differs from the others.
  for (std::size_t i = 0; i < keys->addWinsPieces.size(); ++i) {
    EXPECT_FALSE(keys->addWinsPieces[i].empty());
    // With j below i each pair is compared once, and no piece with itself.
    for (std::size_t j = 0; j < i; ++j) EXPECT_NE(keys->addWinsPieces[i], keys->addWinsPieces[j]);
  }
}

TEST(CheckKeysFile, LoadingSaysWhichFileAndWhy) {
  // The process id keeps test runs going on at the same time out of each other's directory.
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("kickvale-check-keys-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string error;
  EXPECT_FALSE(LoadCheckKeys(dir / "absent.json", &error));
  EXPECT_NE(error.find("absent.json"), std::string::npos) << error;

  std::filesystem::path bad = dir / "bad.json";
  // The unnamed stream closes at the end of this statement, so the text is on file before
  // LoadCheckKeys opens it.
  std::ofstream(bad) << R"({"claiming": [1, 2]})";
  EXPECT_FALSE(LoadCheckKeys(bad, &error));
  EXPECT_NE(error.find("bad.json"), std::string::npos) << error;
  EXPECT_NE(error.find("missing friends"), std::string::npos) << error;

  std::filesystem::path big = dir / "big.json";
  // One byte over the limit of 65536. Spaces alone are not JSON either, so the expected message
  // shows that size is reported ahead of syntax.
  std::ofstream(big) << std::string(64 * 1024 + 1, ' ');
  EXPECT_FALSE(LoadCheckKeys(big, &error));
  EXPECT_NE(error.find("64 KiB"), std::string::npos) << error;
  // The checks above are EXPECT, which carry on after a failure, so the directory is removed then
  // too.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kv
