// Language files, lookups, placeholders and quoted keys in scene texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/resources.h"
#include "menus/loc.h"

namespace kv {
namespace {

// Checks Loc from the text of a language file to the string shown on screen. Tests on LocTest hand
// file text straight to LoadLanguage and then look up keys, fill markers or replace quoted keys;
// two tables of cases cover the line format and the quoted keys. LoadResourceTest instead writes
// small language files to a temporary directory and loads them by language name or by path. In
// both fixtures the log is captured, because many failures show only as a logged line while the
// call still returns a usable text.
class LocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetCapture(true);
    log.SetQuiet(true);
  }

  Resources resources;
  Log log;
  std::string language = "English";
  // Members are built in the order they are declared, so loc has to stay below the resources, log
  // and language it is given.
  Loc loc{resources, log, [this] { return language; }};
};

struct FormatCase {
  const char* name;
  const char* file;
  const char* key;
  const char* expected;
};
// GoogleTest finds this by argument type and prints the case's name on a failure, instead of the
// raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class FileFormatTest : public LocTest, public ::testing::WithParamInterface<FormatCase> {};

// GoogleTest builds a new fixture for each row, so no entry is left over from the row before.
TEST_P(FileFormatTest, ReadsTheEntry) {
  const FormatCase& c = GetParam();
  loc.LoadLanguage(c.file);
  EXPECT_EQ(loc.L(c.key), c.expected) << c.file;
}

// A missing key comes back as written, so a row that looks up "Title" and expects "Title" shows
// that its line was skipped. A value ends at the next quote even after a backslash: the line "Say"
// = "say \"hi\""; gives the text say and one backslash. With three quotes there is no closing one,
// and the value stops at the line end, without the carriage return.
INSTANTIATE_TEST_SUITE_P(
    Lines, FileFormatTest,
    ::testing::Values(
        FormatCase{"Plain", "\"Title\" = \"Kick Off\";", "Title", "Kick Off"},
        FormatCase{"KeyInCapitals", "\"Title\" = \"Kick Off\";", "TITLE", "Kick Off"},
        FormatCase{"KeyInMixedCase", "\"Title\" = \"Kick Off\";", "tItLe", "Kick Off"},
        FormatCase{"SpacesKept", "\"Gap\" = \"  two  words \";", "Gap", "  two  words "},
        FormatCase{"EmptyValue", "\"Empty\" = \"\";", "Empty", ""},
        FormatCase{"OneQuoteSkipped", "\"Title = Kick Off", "Title", "Title"},
        FormatCase{"TwoQuotesSkipped", "\"Title\" = Kick Off", "Title", "Title"},
        FormatCase{"ThreeQuotesValueRunsToTheLineEnd", "\"Title\" = \"Kick Off\r\n\"Next\" = \"x\";", "Title",
                   "Kick Off"},
        FormatCase{"NoEscapeForAQuote", "\"Say\" = \"say \\\"hi\\\"\";", "Say", "say \\"},
        FormatCase{"FirstDefinitionWins", "\"Title\" = \"one\";\n\"TITLE\" = \"two\";", "title", "one"},
        FormatCase{"CommentsAndBlankLinesSkipped", "// texts\n\n\"A\" = \"b\";\r\n", "a", "b"},
        FormatCase{"OldMacLineEnds", "\"A\" = \"1\";\r\"B\" = \"2\";", "B", "2"},
        FormatCase{"MissingKeyGivesTheKeyAsWritten", "\"Title\" = \"Kick Off\";", "NoSuchKey", "NoSuchKey"}),
    [](const auto& info) { return std::string(info.param.name); });

// The two keys differ only in case and so count as one. The repeat is logged twice, as a warning
// that names the file and as an error, and loading still keeps the first text.
TEST_F(LocTest, ARepeatedKeyIsReportedAndTheFirstStays) {
  loc.LoadLanguage("\"Quit\" = \"Quit\";\n\"quit\" = \"Leave\";\n", "Localization/English/English");
  EXPECT_EQ(loc.L("Quit"), "Quit");
  EXPECT_EQ(loc.Count(), 1u);
  EXPECT_TRUE(log.Contains("Duplicate key 'quit' in language file 'Localization/English/English' detected.",
                           LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Error: An item with the same key has already been added. - Key is: quit",
                           LogLevel::Error));
}

// Arguments belong to markers by number, not by place in the text: the first fills _XXX_, the
// second _YYY_, the third _ZZZ_. So "_YYY_ beat _XXX_" with Ana and Bo reads "Bo beat Ana", and a
// marker that occurs twice is filled in both places.
TEST_F(LocTest, PlaceholdersAreFilledInOrder) {
  loc.LoadLanguage(
      "\"One\" = \"_XXX_ points\";\n"
      "\"Two\" = \"_YYY_ beat _XXX_\";\n"
      "\"Three\" = \"_XXX_-_YYY_ in _ZZZ_\";\n"
      "\"Twice\" = \"_XXX_ and _XXX_\";\n");
  EXPECT_EQ(loc.L("One", "3"), "3 points");
  EXPECT_EQ(loc.L("Two", "Ana", "Bo"), "Bo beat Ana");
  EXPECT_EQ(loc.L("Three", "2", "1", "overtime"), "2-1 in overtime");
  EXPECT_EQ(loc.L("Twice", "x"), "x and x");
  EXPECT_TRUE(log.Lines().empty());
  // A replacement holding a marker is not filled again by itself.
  EXPECT_EQ(loc.ReplaceValueExecute("_XXX_", "_XXX_", "<_XXX_>"), "<_XXX_>");
}

TEST_F(LocTest, AMissingPlaceholderIsAnErrorAndTheTextComesBackUnchanged) {
  EXPECT_EQ(loc.ReplaceValue("Hello", "x"), "Hello");
  EXPECT_TRUE(log.Contains("Couldn't find _XXX_ in: Hello", LogLevel::Error));
  EXPECT_EQ(loc.ReplaceValueExecute("Hello", "", "x"), "Hello");
  // A missing key with an argument still shows the key.
  EXPECT_EQ(loc.L("NoSuchKey", "x"), "NoSuchKey");
}

TEST_F(LocTest, ContainsLIsCaseBlind) {
  loc.LoadLanguage("\"TryLater\" = \"Try again later.\";");
  EXPECT_TRUE(loc.ContainsL("trylater"));
  EXPECT_TRUE(loc.ContainsL("TRYLATER"));
  // The whole key must match; "Try" is only the start of "TryLater".
  EXPECT_FALSE(loc.ContainsL("Try"));
}

// Reporting is off until it is switched on, so the same lookup leaves the log empty the first time
// and adds a warning the second.
TEST_F(LocTest, MissingKeysAreReportedOnlyWhenAsked) {
  loc.L("Absent");
  EXPECT_TRUE(log.Lines().empty());
  loc.SetReportMissingKeys(true);
  loc.L("Absent");
  EXPECT_TRUE(log.Contains("Couldn't find key Absent in language dictionary", LogLevel::Warning));
}

struct QuotedCase {
  const char* name;
  const char* text;
  const char* expected;
};
void PrintTo(const QuotedCase& c, std::ostream* os) { *os << c.name; }

class QuotedKeyTest : public LocTest, public ::testing::WithParamInterface<QuotedCase> {
 protected:
  void SetUp() override {
    // This override replaces the base SetUp, which would leave the log uncaptured without this
    // call.
    LocTest::SetUp();
    loc.LoadLanguage(
        "\"LOADING\" = \"Loading...\";\n"
        "\"Score\" = \"Points\";\n"
        "\"S_Sorry\" = \"Sorry!\";\n"
        "\"TRY AGAIN\" = \"Réessayer\";\n"
        "\"x\" = \"ex\";\n");
  }
};

TEST_P(QuotedKeyTest, ReplacesTheKeys) {
  const QuotedCase& c = GetParam();
  EXPECT_EQ(loc.ReplaceQuotedKeys(c.text), c.expected);
}

// The second character of a key decides the case: "LOADING" and "S_Sorry" give capitals, "Loading"
// does not, and "x" has no second character and keeps its case. One such key turns the whole text
// into capitals: "Score": 5 "LOADING" becomes POINTS: 5 LOADING..., although "Score" alone would
// not ask for it.
INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedKeyTest,
    ::testing::Values(QuotedCase{"CapitalKeyGivesCapitals", "\"LOADING\"", "LOADING..."},
                      QuotedCase{"MixedCaseKeyKeepsTheTranslationsCase", "\"Loading\"", "Loading..."},
                      QuotedCase{"SignAsSecondCharacterGivesCapitals", "\"S_Sorry\"", "SORRY!"},
                      QuotedCase{"CapitalsOfAccentedLetters", "\"TRY AGAIN\"", "RÉESSAYER"},
                      QuotedCase{"OneCharacterKeyKeepsCase", "\"x\"", "ex"},
                      QuotedCase{"KeyInsideAText", "Tap \"Loading\" now", "Tap Loading... now"},
                      QuotedCase{"CapitalsCoverTheWholeText", "\"Score\": 5 \"LOADING\"", "POINTS: 5 LOADING..."},
                      QuotedCase{"MissingKeyShowsTheKey", "\"Nope\" here", "Nope here"},
                      QuotedCase{"MissingCapitalKeyShowsTheKey", "\"NOPE\" here", "NOPE HERE"},
                      QuotedCase{"EmptyQuotesVanish", "a\"\"b", "ab"},
                      QuotedCase{"NoQuotes", "Plain text", "Plain text"},
                      QuotedCase{"UnpairedQuoteStaysAsItIs", "Half \"quote", "Half \"quote"},
                      QuotedCase{"UnpairedQuoteAfterAKey", "\"Loading\" and \"half", "Loading... and \"half"},
                      QuotedCase{"OnlyAQuote", "\"", "\""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(QuotedKeysTest, ListsThePairedKeysInOrder) {
  // Quotes pair up from the left: the first two hold A, the next two B C, and the fifth has no
  // partner, so open is not listed. The x between two pairs is not a key either.
  EXPECT_EQ(QuotedKeys("\"A\" x \"B C\" \"open"), (std::vector<std::string>{"A", "B C"}));
  EXPECT_TRUE(QuotedKeys("none").empty());
}

class LoadResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of this fixture that run at the same time do
    // not delete each other's files.
    root = std::filesystem::temp_directory_path() /
           ("kickvale-loc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that ended before TearDown can leave this directory behind, and its old files would
    // otherwise be loaded.
    std::filesystem::remove_all(root);
    Write("Localization/English/English.txt", "\"Quit\" = \"Quit\";\n\"Only\" = \"English only\";\n");
    Write("Localization/French/French.txt", "\"Quit\" = \"Quitter\";\n");
    // Spanish gets no Spanish.txt, so loading it has to fall through to the second file name.
    Write("Localization/Spanish/Localizable.txt", "\"Quit\" = \"Abandonar\";\n");
    // loc was already built with this object, so the new root is assigned to it here.
    resources = Resources(root);
    log.SetCapture(true);
    log.SetQuiet(true);
  }
  void TearDown() override { std::filesystem::remove_all(root); }

  void Write(const std::string& path, const std::string& text) {
    std::filesystem::path file = root / path;
    // An output stream does not create directories; without this the file would silently not be
    // written.
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before a test reads it.
    std::ofstream(file, std::ios::binary) << text;
  }

  std::filesystem::path root;
  Resources resources;
  Log log;
  std::string language = "English";
  // The lambda reads language when it is called, so a test changes the language by assigning the
  // member and loading again.
  Loc loc{resources, log, [this] { return language; }};
};

TEST_F(LoadResourceTest, LoadsTheCurrentLanguageAndReplacesEarlierTexts) {
  ASSERT_TRUE(loc.LoadResource());
  EXPECT_EQ(loc.L("Only"), "English only");
  language = "French";
  ASSERT_TRUE(loc.LoadResource());
  EXPECT_EQ(loc.L("Quit"), "Quitter");
  // The French file lacks this key. Getting the key back shows that the English entries were
  // dropped, not merged.
  EXPECT_EQ(loc.L("Only"), "Only");
  language = "Spanish";  // only the second-choice file
  ASSERT_TRUE(loc.LoadResource());
  EXPECT_EQ(loc.L("Quit"), "Abandonar");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(LoadResourceTest, AMissingFileIsAnErrorAndKeepsTheTexts) {
  ASSERT_TRUE(loc.LoadResource());
  language = "German";
  EXPECT_FALSE(loc.LoadResource());
  EXPECT_TRUE(log.Contains("Missing localization file!", LogLevel::Error));
  // A failed load must not clear the table first, or the game would show bare keys.
  EXPECT_EQ(loc.L("Only"), "English only");

  EXPECT_FALSE(loc.LoadResource("Localization/German/German"));
  EXPECT_TRUE(log.Contains("Missing localization file at Localization/German/German. Did you mean to use the "
                           "no-argument version of LoadResource()?",
                           LogLevel::Error));
  // A language name cannot lead outside the resources.
  language = "../French";
  EXPECT_FALSE(loc.LoadResource());
  // language still holds the name that just failed, so this load depends on the path alone.
  EXPECT_TRUE(loc.LoadResource("Localization/French/French"));
  EXPECT_EQ(loc.L("Quit"), "Quitter");
}

}  // namespace
}  // namespace kv
