#pragma once
// The designs every build-sheet check runs on: each taper, a profile of the sections editor's,
// with and without chamber and stub.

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

}  // namespace ducton
