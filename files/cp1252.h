#pragma once
// Windows-1252 <-> UTF-8 for the 8-bit texts of job and database files.

#include <string>

namespace ducton {

std::string Cp1252ToUtf8(const std::string& bytes);
// Characters that code page lacks become '?'.
std::string Utf8ToCp1252(const std::string& utf8);
// Strict: no overlong forms, surrogates or codes above U+10FFFF.
bool IsUtf8(const std::string& text);

}  // namespace ducton
