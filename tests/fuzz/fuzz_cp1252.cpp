// Code-page conversion: every byte string survives Windows-1252 -> UTF-8 -> Windows-1252 and
// its UTF-8 is valid; any text converts to one byte per character, and converts again to
// itself.
#include <cstdint>

#include "files/cp1252.h"
#include "tests/fuzz/fuzz_checks.h"

using namespace ducton;
using namespace ducton::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes = Bytes(data, size);
  const std::string utf8 = Cp1252ToUtf8(bytes);
  FUZZ_REQUIRE(IsUtf8(utf8));
  FUZZ_REQUIRE(CodePoints(utf8) == bytes.size());
  FUZZ_REQUIRE(Utf8ToCp1252(utf8) == bytes);

  const std::string coded = Utf8ToCp1252(bytes);
  if (IsUtf8(bytes)) FUZZ_REQUIRE(coded.size() == CodePoints(bytes));
  FUZZ_REQUIRE(coded.size() <= bytes.size());
  FUZZ_REQUIRE(Utf8ToCp1252(Cp1252ToUtf8(coded)) == coded);
  return 0;
}
