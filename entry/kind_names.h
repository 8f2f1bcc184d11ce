#pragma once
// The names of the stuffing and taper kinds, as the job file, the pipe window's lists and the
// printout write them, and of the drivers' wiring.

#include <cstdint>

namespace ducton {

struct KindTexts {
  const char* file;   // job file: "AcoustaStuf", "linear"
  const char* list;   // pipe window list: "Acousta Stuf", "Linear"
  const char* print;  // printout: "Acousta Stuf", "linear"
};

constexpr int kStuffingKinds = 7;  // AcoustaStuf .. Unlisted
constexpr int kTaperKinds = 4;     // Linear .. Special

// Empty names for a kind out of range.
const KindTexts& StuffingKindName(std::int32_t kind);
const KindTexts& TaperKindName(std::int32_t kind);

// How several drivers are wired: "parallel" or "series".
const char* WiringName(bool series);

}  // namespace ducton
