#pragma once
// The one design the program holds, and the simulation settings beside it.
// Slot order is fixed: job and database files store the arrays in this order.

#include <array>
#include <cstdint>
#include <string>

namespace ducton {

enum StuffingKinds : std::int32_t {
  AcoustaStuf = 0,
  Fiberglass = 1,
  Microfiber = 2,
  Polyester = 3,
  Wool = 4,
  Empty = 5,
  Unlisted = 6
};
enum TaperKinds : std::int32_t { Linear = 0, Conic = 1, Exponential = 2, Special = 3 };

constexpr int kSlots = 16;     // DriverData, PipeData
constexpr int kElements = 32;  // SectionAreas, SectionDamping: indexes 1..32, 0 unused

struct DriverTexts {
  std::string manufacturer;  // UTF-8 in memory; files hold Windows-1252
  std::string model;
  std::string description;
};

struct Design {
  std::array<double, kSlots> DriverData{};
  std::array<double, kSlots> PipeData{};
  std::array<double, kElements + 1> SectionAreas{};    // element 1 (throat) .. 32 (exit)
  std::array<double, kElements + 1> SectionDamping{};  // element 1 .. 32
  std::int32_t TaperKind = Linear;
  std::int32_t StuffingKind = AcoustaStuf;
  DriverTexts texts;
};

struct SimSettings {
  std::int32_t HzStart = 20;    // 10, 20 or 100
  std::int32_t MsecScale = 20;  // 10, 20 or 40
  std::int32_t TopDb = 100;
  double PathDiff = 0.0;  // metres
};

// Start values of the driver and pipe windows' creation steps.
extern const std::array<double, kSlots> kDriverDataStart;
extern const std::array<double, kSlots> kPipeDataStart;
DriverTexts StartDriverTexts();

// The design as a freshly started program holds it: start values, section damping 1.0,
// the linear taper applied and the total volume derived (37.125 litres).
Design StartupDesign();

}  // namespace ducton
