// Indexed button names, line wrapping, vertical text and letter case.
#include <gtest/gtest.h>

#include <string>

#include "menus/text_helpers.h"
#include "menus/utf8.h"

namespace kv {
namespace {

// The name has to continue past the prefix, so equal strings fail, even two empty ones, while an
// empty prefix begins "A". Letter case counts: "Play" does not begin "play2".
TEST(TextHelpersTest, BeginsNeedsAStrictlyLongerName) {
  struct Case {
    const char* prefix;
    const char* name;
    bool begins;
  };
  for (const Case& c : {Case{"Play", "Play", false}, Case{"Play", "Play2", true}, Case{"Play", "Pla", false},
                        Case{"Play", "play2", false}, Case{"Popup", "PopupTwo1", true}, Case{"", "A", true},
                        Case{"", "", false}}) {
    EXPECT_EQ(Begins(c.prefix, c.name), c.begins) << c.prefix << " / " << c.name;
  }
}

// The whole run of digits at the end is read, so "Item17" gives 17 and not 7. A name without a
// trailing number, the empty one included, gives -1.
TEST(TextHelpersTest, TrimReadsTheTrailingNumber) {
  struct Case {
    const char* name;
    int number;
  };
  for (const Case& c : {Case{"SeasonMatch12", 12}, Case{"Boosts2", 2}, Case{"Item7", 7}, Case{"Item17", 17},
                        Case{"7", 7}, Case{"Play", -1}, Case{"", -1}}) {
    EXPECT_EQ(Trim(c.name), c.number) << c.name;
  }
}

TEST(TextHelpersTest, BreakTextWrapsAtSpacesAndEndsOnLongWords) {
  struct Case {
    const char* text;
    int length;
    const char* wrapped;
  };
  // The newline goes in front of the space and the space stays, so "aaa bbb ccc" at 5 becomes
  // "aaa", " bbb", " ccc". A length of zero or less turns wrapping off.
  for (const Case& c : {
           Case{"aaa bbb ccc", 5, "aaa\n bbb\n ccc"},
           Case{"short", 25, "short"},
           Case{"exactly five", 12, "exactly five"},
           Case{"nospacesatallhere", 5, "nospacesatallhere"},
           // After the first break the only space left in reach is the one
           // that starts the line: the long word stays whole.
           Case{"aaa bbbbbbbbbbbb", 5, "aaa\n bbbbbbbbbbbb"},
           Case{"aaa bbbbbbbbbbbb cc dd", 5, "aaa\n bbbbbbbbbbbb\n cc\n dd"},
           Case{"a b", 0, "a b"},
           Case{"a b", -3, "a b"},
           Case{"ééé ééé", 4, "ééé\n ééé"},  // characters, not bytes
       }) {
    EXPECT_EQ(BreakText(c.text, c.length), c.wrapped) << c.text << " at " << c.length;
  }
}

TEST(TextHelpersTest, VerticalTextPutsOneCharacterOnEachLine) {
  EXPECT_EQ(VerticalText("abc"), "a\nb\nc");
  EXPECT_EQ(VerticalText("x"), "x");
  EXPECT_EQ(VerticalText(""), "");
  EXPECT_EQ(VerticalText("é中"), "é\n中");
}

// Each character maps to one character: "ß" has no single capital here and stays. Both "ı" and "i"
// become "I", so upper case cannot be turned back reliably.
TEST(Utf8Test, CaseFollowsTheLettersOfEachScript) {
  struct Case {
    const char* text;
    const char* upper;
  };
  for (const Case& c : {Case{"réessayer", "RÉESSAYER"}, Case{"¿salir ya?", "¿SALIR YA?"}, Case{"cœur", "CŒUR"},
                        Case{"straße", "STRAßE"}, Case{"ÿ", "Ÿ"}, Case{"ıi", "II"}, Case{"加载中", "加载中"},
                        Case{"ώρα", "ΏΡΑ"}, Case{"привет", "ПРИВЕТ"}, Case{"a1_b", "A1_B"}}) {
    EXPECT_EQ(ToUpper(c.text), c.upper) << c.text;
  }
  EXPECT_EQ(ToLower("ÉLAN ŁÓDŹ İ"), "élan łódź i");
  EXPECT_EQ(ToLower("ΣΟΦΊΑ Ёж"), "σοφία ёж");
}

TEST(Utf8Test, BytesThatAreNotUtf8ComeBackUnchanged) {
  // A stray byte, two cut-off sequences, an overlong form, a surrogate and a value past U+10FFFF.
  // The literal is split before "b" because b is a hex digit and would join the escape.
  for (std::string text : {std::string("a\xff" "b"), std::string("\xc3"), std::string("\xe4\xb8"),
                           std::string("\xc0\xaf"), std::string("\xed\xa0\x80"), std::string("\xf4\x90\x80\x80")}) {
    EXPECT_EQ(EncodeUtf8(DecodeUtf8(text)), text);
  }
  EXPECT_EQ(ToUpper("a\xff" "b"), "A\xff" "B");
  // Valid input must still combine its two bytes into one character; a decoder that merely passed
  // bytes through would satisfy the round trips above.
  EXPECT_EQ(DecodeUtf8("\xc3\xa9").size(), 1u);
}

}  // namespace
}  // namespace kv
