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

// DriverData slots, in the units the design holds them. Slots 13..15 are spare, kept in files.
enum DriverSlot : int {
  DiameterSlot = 0,      // piston (cone) diameter, mm
  MassSlot = 1,          // moving mass, g
  ResonanceSlot = 2,     // free-air resonance, Hz
  BlSquaredSlot = 3,     // (BL)-squared over the coil's DC resistance
  InductanceSlot = 4,    // coil inductance over DC resistance, millihenries per ohm
  MinImpedanceSlot = 5,  // minimum impedance over DC resistance
  QmsSlot = 6,           // mechanical Q, Q(ms)
  MaxInputSlot = 7,      // maximum input, watts
  ExcursionSlot = 8,     // peak excursion, mm
  QtsSlot = 9,           // total Q, Q(ts)
  VasSlot = 10,          // compliance volume V(as), litres
  DriverCountSlot = 11,  // identical drivers side by side at the throat, 1..8 (0 reads as 1)
  WiringSlot = 12,       // their coils: 0 parallel, 1 series
};

// PipeData slots, in the units the design holds them. Slots 11 and 15 are spare.
enum PipeSlot : int {
  ChamberSlot = 0,      // coupling chamber volume, litres
  LengthSlot = 1,       // total pipe length, m
  StubSlot = 2,         // stub length (closed pipe behind the driver), m
  ThroatSlot = 3,       // throat area, sq cm
  ExitSlot = 4,         // exit area, sq cm
  LowpassSlot = 5,      // hinge frequency of the frequency-related losses, Hz
  SlopeSlot = 6,        // slope of the frequency-related losses, dB per octave per m
  LossesSlot = 7,       // frequency-independent losses, dB per m
  SpeedSlot = 8,        // relative propagation speed at 125 Hz
  HemispheresSlot = 9,  // radiation load: 1 a large baffle, 2 free air
  DensitySlot = 10,     // stuffing density, g per litre
  VolumeSlot = 12,      // total volume, litres (derived, never entered)
  PortAreaSlot = 13,    // end port's area, sq cm; none (the open exit) at 0
  PortLengthSlot = 14,  // end port's length, m
};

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

// Start values of the design: the driver's, the pipe's and the driver's texts.
extern const std::array<double, kSlots> kDriverDataStart;
extern const std::array<double, kSlots> kPipeDataStart;
DriverTexts StartDriverTexts();

// The design as a freshly started program holds it: start values, section damping 1.0,
// the linear taper applied and the total volume derived (37.125 litres).
Design StartupDesign();

}  // namespace ducton
