// The server text helpers: the MD5 request proof and the escaping of names
// in live-match messages.
#include <gtest/gtest.h>

#include <string>

#include "sim/text_codec.h"

namespace kv {
namespace {

// The digest is 32 lower-case hexadecimal digits. The two longest texts, 62 and 80 bytes, need a
// second 64-byte block: the first because MD5's padding and length no longer fit behind it, the
// second for the text itself.
TEST(HashTest, Rfc1321Vectors) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Case& c : cases) EXPECT_EQ(Hash(c.text), c.digest) << c.text;
}

// Tildes are dropped, not escaped, and a space becomes %20, not "+". UTF-8 is escaped byte by byte
// with upper-case digits, so the two bytes of "ë" give %C3%AB.
TEST(EscapeTest, NEscapeURL) {
  struct Case {
    const char* text;
    const char* escaped;
  };
  const Case cases[] = {
      {"A~B C", "AB%20C"},
      {"", ""},
      {"~~", ""},
      {"a+b", "a%2Bb"},
      {"x&y=z?#/", "x%26y%3Dz%3F%23%2F"},
      {"*-._", "*-._"},
      {"100%", "100%25"},
      {"Zo\xC3\xAB", "Zo%C3%AB"},
      {"a  b", "a%20%20b"},
  };
  for (const Case& c : cases) EXPECT_EQ(NEscapeURL(c.text), c.escaped) << c.text;
}

// It reads more than NEscapeURL writes: "+" as a space, and lower-case digits. Each byte of the
// encoded surrogate %ED%A0%80 becomes its own U+FFFD, three in all.
TEST(EscapeTest, NUnEscapeURL) {
  struct Case {
    const char* escaped;
    const char* text;
  };
  const Case cases[] = {
      {"AB%20C", "AB C"},
      {"", ""},
      {"a+b", "a b"},
      {"%41%42", "AB"},
      {"%c3%ab", "\xC3\xAB"},
      // A "%" without two hexadecimal digits is kept as it is.
      {"%zz%4", "%zz%4"},
      {"50%", "50%"},
      // Bytes that are not UTF-8 come back as U+FFFD, never as broken text.
      {"%FF", "\xEF\xBF\xBD"},
      {"%C3", "\xEF\xBF\xBD"},
      {"%ED%A0%80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(NUnEscapeURL(c.escaped), c.text) << c.escaped;
}

TEST(EscapeTest, RoundTripsEveryNameButItsTildes) {
  const char* names[] = {"Kicker 7", "a+b", "%20", "100% sure", "O'Neil & Co.",
                         "\xE5\x90\x8D\xE5\x89\x8D", "\xF0\x9F\x8F\x88 go", "~x~y", "  "};
  for (const char* name : names) {
    std::string expected = name;
    // NEscapeURL drops the tildes, so "~x~y" comes back as "xy". The name "%20" survives because
    // its percent sign is itself escaped, to %2520.
    std::erase(expected, '~');
    std::string escaped = NEscapeURL(name);
    EXPECT_EQ(escaped.find('~'), std::string::npos) << name;
    EXPECT_EQ(escaped.find(' '), std::string::npos) << name;
    EXPECT_EQ(NUnEscapeURL(escaped), expected) << name;
  }
}

}  // namespace
}  // namespace kv
