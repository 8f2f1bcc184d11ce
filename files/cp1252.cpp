/*
 * Converts text between Windows-1252 bytes and UTF-8 and checks whether bytes are well-formed
 * UTF-8. Both directions go through a code point: a byte is looked up and encoded, or a UTF-8
 * character is decoded and sought in the same 32-entry table. One strict decoder serves the
 * conversion, which writes '?' and goes on after a failure, and the check, which stops at the
 * first.
 */
#include "files/cp1252.h"

#include <cstdint>

namespace ducton {
namespace {

// Codes 0x80..0x9F. The five codes the code page leaves undefined keep their own value,
// so every byte survives a round trip through UTF-8.
constexpr char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t ByteToCode(unsigned char b) {
  if (b >= 0x80 && b <= 0x9F) return kHigh[b - 0x80];
  return b;
}

// Three bytes are enough, as the largest code ByteToCode gives is 0x2122. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Codes that equal their byte skip the search; U+20AC is found at index 0 and gives 0x80.
int CodeToByte(char32_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
  for (int i = 0; i < 32; ++i) {
    if (kHigh[i] == c) return 0x80 + i;
  }
  return '?';
}

// Decodes one UTF-8 character at `pos`; returns false (consuming one byte) when malformed.
bool DecodeUtf8(const std::string& s, std::size_t& pos, char32_t& out) {
  const auto lead = static_cast<unsigned char>(s[pos]);
  int extra = 0;
  char32_t c = 0;
  char32_t least = 0;
  if (lead < 0x80) {
    out = lead;
    ++pos;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, c = lead & 0x1F, least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, c = lead & 0x0F, least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, c = lead & 0x07, least = 0x10000;
  } else {
    ++pos;
    return false;
  }
  // pos + extra is the character's last byte, so a sequence cut off by the end of the text stops
  // here before the loop reads past it.
  if (pos + extra >= s.size()) {
    ++pos;
    return false;
  }
  for (int i = 1; i <= extra; ++i) {
    const auto b = static_cast<unsigned char>(s[pos + i]);
    if ((b & 0xC0) != 0x80) {
      ++pos;
      return false;
    }
    c = (c << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  // `least` refuses overlong forms: C0 80 decodes to 0, below 0x80. The sequence has been passed
  // whole by now, so it costs one '?'.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  out = c;
  return true;
}

}  // namespace

std::string Cp1252ToUtf8(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) AppendUtf8(out, ByteToCode(static_cast<unsigned char>(ch)));
  return out;
}

std::string Utf8ToCp1252(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = 0;
    out += DecodeUtf8(utf8, pos, c) ? static_cast<char>(CodeToByte(c)) : '?';
  }
  return out;
}

bool IsUtf8(const std::string& text) {
  std::size_t pos = 0;
  char32_t c = 0;
  while (pos < text.size()) {
    if (!DecodeUtf8(text, pos, c)) return false;
  }
  return true;
}

}  // namespace ducton
