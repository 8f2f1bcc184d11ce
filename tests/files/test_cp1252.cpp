/*
 * Checks the conversions between Windows-1252 bytes and UTF-8 in both directions, and the test
 * that tells valid UTF-8 from other bytes. Going to UTF-8 and back loses no byte; the way back
 * puts a question mark where the code page has no matching byte or the input is malformed.
 */
#include <gtest/gtest.h>

#include <string>

#include "files/cp1252.h"

namespace ducton {
namespace {

TEST(Cp1252, EveryByteRoundTrips) {
  // An int counter, since an unsigned char would wrap from 255 to 0 and never end the loop.
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(one)), one) << "byte " << b;
  }
}

TEST(Cp1252, KnownCharacters) {
  struct Case {
    unsigned char byte;
    const char* utf8;
  };
  // 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character in the code page. They map to the control
  // code of the same value, which keeps the round trip whole.
  const Case cases[] = {
      {0x41, "A"},      {0x80, "\u20AC"}, {0x81, "\u0081"}, {0x8D, "\u008D"},
      {0x8F, "\u008F"}, {0x90, "\u0090"}, {0x9D, "\u009D"}, {0x93, "\u201C"},
      {0x9F, "\u0178"}, {0xA0, "\u00A0"}, {0xE9, "\u00E9"}, {0xFF, "\u00FF"},
  };
  for (const Case& c : cases) {
    const std::string byte(1, static_cast<char>(c.byte));
    EXPECT_EQ(Cp1252ToUtf8(byte), c.utf8) << int(c.byte);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), byte) << int(c.byte);
  }
}

TEST(Cp1252, MissingOrMalformedBecomesQuestionMark) {
  EXPECT_EQ(Utf8ToCp1252("a\u0100b"), "a?b");            // not in the code page
  EXPECT_EQ(Utf8ToCp1252("\u0085"), "?");                // C1 code the page replaces by "…"
  EXPECT_EQ(Utf8ToCp1252("\U0001F600x"), "?x");          // outside the BMP
  EXPECT_EQ(Utf8ToCp1252(std::string("\xC3", 1)), "?");  // truncated
  EXPECT_EQ(Utf8ToCp1252("\xC0\xAF"), "?");              // overlong
  // Only the bad byte is replaced; reading resumes at the z.
  EXPECT_EQ(Utf8ToCp1252("\xFFz"), "?z");
  EXPECT_EQ(Utf8ToCp1252("Caf\u00E9 10\" \u2013 x"), "Caf\xE9 10\" \x96 x");
}

TEST(Cp1252, Utf8CheckRefusesWhatTheDecoderRefuses) {
  struct Case {
    std::string text;
    bool utf8;
  };
  const Case cases[] = {
      {"", true},
      {"Caf\u00E9 \u20AC", true},
      {"\U0001F600", true},
      {"Caf\xE9", false},               // Windows-1252 bytes
      {std::string("\xC3", 1), false},  // truncated
      {"\xC0\xAF", false},              // overlong "/"
      {"\xED\xA0\x80", false},          // surrogate
      {"\xF4\x90\x80\x80", false},      // above U+10FFFF
      {"\xF5\x80\x80\x80", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.text;
}

}  // namespace
}  // namespace ducton
