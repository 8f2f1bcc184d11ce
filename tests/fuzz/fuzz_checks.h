/*
 * Stops a fuzz run on a broken property and supplies the comparisons that the targets state their
 * properties with. The comparisons are layered: SameDesign and SameDatabase reach down through
 * SameTexts and SameRecord to SameBits for the numbers. The functions here keep no state, so a
 * target may call them in any order.
 */
#pragma once
// What the fuzz targets share: a broken property stops the run with its reason, and
// comparisons that treat every bit of a value as part of it (a NaN equals itself).

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/design.h"
#include "files/speaker_database.h"

// The do-while makes the macro one statement, so it can be the body of an unbraced if or for. It
// does not depend on NDEBUG, unlike assert. A comma outside parentheses in the condition would
// split it into two macro arguments.
#define FUZZ_REQUIRE(condition)                                                              \
  do {                                                                                       \
    if (!(condition)) {                                                                      \
      std::fprintf(stderr, "property broken: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
      std::abort();                                                                          \
    }                                                                                        \
  } while (0)

namespace ducton::fuzz {

inline std::string Bytes(const std::uint8_t* data, std::size_t size) {
  // The explicit length keeps NUL bytes, at which the batch options target splits its arguments.
  return std::string(reinterpret_cast<const char*>(data), size);
}

template <std::size_t N>
bool SameBits(const std::array<double, N>& a, const std::array<double, N>& b) {
  // Stricter than ==: 0.0 and -0.0 differ here.
  return std::memcmp(a.data(), b.data(), sizeof(double) * N) == 0;
}

template <std::size_t N>
bool AllFinite(const std::array<double, N>& values) {
  for (double v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

inline bool SameTexts(const DriverTexts& a, const DriverTexts& b) {
  return a.manufacturer == b.manufacturer && a.model == b.model && a.description == b.description;
}

inline bool SameDesign(const Design& a, const Design& b) {
  // Exact bits suit a design that must be untouched; one read back from nine-digit job text needs
  // a tolerance instead.
  return SameBits(a.DriverData, b.DriverData) && SameBits(a.PipeData, b.PipeData) &&
         SameBits(a.SectionAreas, b.SectionAreas) && SameBits(a.SectionDamping, b.SectionDamping) &&
         a.TaperKind == b.TaperKind && a.StuffingKind == b.StuffingKind &&
         SameTexts(a.texts, b.texts);
}

inline bool SameRecord(const SpeakerRecord& a, const SpeakerRecord& b) {
  return a.manufacturer == b.manufacturer && a.model == b.model && a.description == b.description &&
         SameBits(a.values, b.values);
}

inline bool SameDatabase(const SpeakerDatabase& a, const SpeakerDatabase& b) {
  // The count comes from a alone, so b must have as many rows.
  for (std::size_t row = 0; row < a.rows.size(); ++row) {
    if (!SameRecord(a.rows[row], b.rows[row])) return false;
  }
  return true;
}

// Characters, not bytes, of a UTF-8 text.
inline std::size_t CodePoints(const std::string& utf8) {
  std::size_t count = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx, so each byte of another form starts a
  // character: in C3 A9, C3 masks to C0 and counts, A9 masks to 80 and does not, giving 1. The
  // count means characters only for valid UTF-8, so callers check IsUtf8 first.
  for (char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

}  // namespace ducton::fuzz
