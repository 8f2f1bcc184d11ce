#pragma once
// The designs every build-sheet check runs on: each taper, a profile of the sections editor's,
// with and without chamber and stub; and lines with an end port.

#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/sweep.h"

namespace ducton {

struct NamedDesign {
  std::string name;
  Design design;
};

inline Design WithTaper(Design d, std::int32_t kind, double exit) {
  d.TaperKind = kind;
  d.PipeData[ExitSlot] = exit;
  ApplyTaper(d, kind);
  ComputeTotalVolume(d);
  return d;
}

// A profile with a flat start, a steep middle and a widening end.
inline Design SpecialProfile() {
  Design d = StartupDesign();
  d.TaperKind = Special;
  for (int i = 1; i <= kElements; ++i) {
    const double t = (i - 1) / 31.0;
    d.SectionAreas[i] = t < 0.3 ? 1.0 : t < 0.7 ? 1.0 - 1.5 * (t - 0.3) : 0.4 + 0.5 * (t - 0.7);
  }
  d.PipeData[ExitSlot] = d.SectionAreas[kElements] * d.PipeData[ThroatSlot];
  ComputeTotalVolume(d);
  return d;
}

inline Design WithChamberAndStub(Design d, double chamberL, double stubM) {
  d.PipeData[ChamberSlot] = chamberL;
  d.PipeData[StubSlot] = stubM;
  ComputeTotalVolume(d);
  return d;
}

inline std::vector<NamedDesign> DesignTable() {
  const Design start = StartupDesign();
  Design longLine = WithTaper(start, Linear, 120);
  longLine.PipeData[LengthSlot] = 2.6;
  ComputeTotalVolume(longLine);
  return {
      {"linear", start},
      {"straight", WithTaper(start, Linear, 360)},
      {"conic", WithTaper(start, Conic, 90)},
      {"exponential", WithTaper(start, Exponential, 90)},
      {"widening", WithTaper(start, Exponential, 500)},
      {"special", SpecialProfile()},
      {"chamber", WithChamberAndStub(start, 4.0, 0.0)},
      {"stub", WithChamberAndStub(start, 0.0, 0.25)},
      {"chamber and stub", WithChamberAndStub(WithTaper(start, Conic, 120), 6.0, 0.3)},
      {"long line", longLine},
  };
}

inline Design WithPort(Design d, double areaSqCm, double lengthM) {
  d.PipeData[PortAreaSlot] = areaSqCm;
  d.PipeData[PortLengthSlot] = lengthM;
  return d;
}

inline Design WithDrivers(Design d, int count, bool series) {
  d.DriverData[DriverCountSlot] = count;
  d.DriverData[WiringSlot] = series ? 1 : 0;
  return d;
}

// Mass-loaded lines: mostly wide at the end, where a port fits, one of them also with two
// drivers; a port no longer than the panel needs no board.
inline std::vector<NamedDesign> PortedDesignTable() {
  const Design start = StartupDesign();
  const Design straight = WithTaper(start, Linear, 360);
  return {
      {"straight, a port", WithPort(straight, 40, 0.1)},
      {"straight, a port as long as the panel", WithPort(straight, 20, 0.018)},
      {"straight, a port and two drivers", WithDrivers(WithPort(straight, 60, 0.15), 2, true)},
      {"widening, a port", WithPort(WithTaper(start, Exponential, 500), 60, 0.15)},
      {"special, a port", WithPort(SpecialProfile(), 20, 0.05)},
      {"linear, a short port", WithPort(start, 20, 0.05)},
      {"chamber and stub, a port", WithPort(WithChamberAndStub(straight, 4.0, 0.25), 30, 0.08)},
  };
}

}  // namespace ducton
