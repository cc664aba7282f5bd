/*
 * Runs the form decoder and encoder over tables of small inputs. Accepted texts are compared
 * through one flattened string. Refused ones must also leave the caller's fields untouched, and
 * encoding is checked by a round trip.
 */
#include "server/http/form.h"

#include <gtest/gtest.h>

namespace kv::server {
namespace {

std::string Show(const std::vector<Field>& fields) {
  std::string text;
  for (const auto& [name, value] : fields) text += "[" + name + "=" + value + "]";
  return text;
}

TEST(Form, DecodesFieldsInOrder) {
  struct Case {
    std::string text;
    std::string fields;
  };
  // The last expected string carries its length, 5, because a plain literal would end at the NUL
  // byte.
  const Case cases[] = {
      {"", ""},
      {"a=1&b=2", "[a=1][b=2]"},
      {"name=Ann+Lee&x=%41%62%2b%25%26%3D", "[name=Ann Lee][x=Ab+%&=]"},
      {"flag&empty=&=nameless", "[flag=][empty=][=nameless]"},
      {"&&a=1&&", "[a=1]"},
      {"a=1&a=2", "[a=1][a=2]"},
      {"a=b=c", "[a=b=c]"},
      {"%00=%ff", std::string("[\0=\xff]", 5)},
  };
  for (const Case& c : cases) {
    std::vector<Field> fields;
    std::string error;
    EXPECT_TRUE(DecodeForm(c.text, {}, &fields, &error)) << c.text << ": " << error;
    EXPECT_EQ(Show(fields), c.fields) << c.text;
  }
}

TEST(Form, RefusesBadEscapesAndPassedLimits) {
  FormLimits limits;
  limits.maxFields = 3;
  limits.maxNameBytes = 4;
  limits.maxValueBytes = 8;
  const std::string refused[] = {
      "a=%",      "a=%4",         "a=%4g",      "%zz=1",       "a=1&b=%",
      "a=1&b=2&c=3&d=4",  // one field too many
      "names=1",          // a name over 4 bytes
      "a=123456789",      // a value over 8 bytes
      "a=%41%41%41%41%41%41%41%41%41",  // 9 bytes once decoded
  };
  for (const std::string& text : refused) {
    // Starts non-empty so that a partial result would show: a=1&b=% fails only after a good first
    // field.
    std::vector<Field> fields = {{"kept", "as it was"}};
    std::string error;
    EXPECT_FALSE(DecodeForm(text, limits, &fields, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
    EXPECT_EQ(Show(fields), "[kept=as it was]") << text;
  }
  std::vector<Field> fields;
  std::string error;
  // Exactly at the limits: the empty piece between the two & is not counted, leaving 3 fields, and
  // the last value has 8 bytes.
  EXPECT_TRUE(DecodeForm("a=1&&b=2&c=12345678", limits, &fields, &error)) << error;
}

TEST(Form, EncodingRoundTripsEveryByte) {
  std::string every;
  // An int counter, since an 8-bit one would never reach 256.
  for (int byte = 0; byte < 256; ++byte) every.push_back(static_cast<char>(byte));
  std::string encoded = EncodeFormComponent(every);
  EXPECT_EQ(encoded.find_first_of("&= ?#"), std::string::npos);
  std::string decoded;
  ASSERT_TRUE(DecodeFormComponent(encoded, &decoded));
  EXPECT_EQ(decoded, every);
  EXPECT_EQ(EncodeFormComponent("Ann Lee+1"), "Ann+Lee%2B1");
}

}  // namespace
}  // namespace kv::server
