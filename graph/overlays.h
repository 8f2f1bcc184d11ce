#pragma once
// Measured curves over the simulated ones: a response (FRD) on the response graph, an
// impedance (ZMA, ohms over the DC resistance) on the impedance graph. Each is taken at the
// grid's frequencies, interpolated in ln f, and mapped onto rows as the simulated curve of its
// graph is, so that a curve Ducton exported comes back onto the pixels it came from. Drawn
// dashed, in a colour of its own, under the curve of the same command.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/design.h"
#include "engine/graph_values.h"
#include "files/measurement_file.h"

namespace ducton {

constexpr int kMaxOverlays = 4;

struct Overlay {
  std::string name;  // the file's name without its folder
  Measurement curve;
  double shiftDb = 0.0;  // added to a response's levels; an impedance has none

  GraphKind Graph() const {
    return curve.kind == MeasurementKind::Impedance ? GraphKind::Impedance : GraphKind::Response;
  }
};

struct OverlayLoad {
  bool ok = false;
  bool unreadable = false;  // as MeasurementRead's
  std::string message;      // why not: the file's own reason
  Overlay overlay;
};

// The kind from the name's ending (.frd or .zma).
OverlayLoad LoadOverlay(const std::string& path, FileKinds kinds = FileKinds::Any);

// Appends the overlay unless kMaxOverlays are there already.
bool AddOverlay(std::vector<Overlay>& overlays, Overlay overlay);

// What the readout reads at grid point k: dB with the shift, or ohms; nothing outside the
// measured range.
std::optional<double> OverlayMagnitude(const Overlay& o, std::int32_t hzStart, int k);

// The value handed to the graph's row mapping at grid point k, as the simulated curve's is:
// the level's power ratio on the response scale of `d`, or the squared impedance over `re`.
std::optional<double> OverlayValue(const Overlay& o, const Design& d, const SimSettings& s,
                                   double re, int k);

// Rows of grid points 1..135 (0 where the measurement has no value); base row as the graph's.
std::vector<int> OverlayRows(const Overlay& o, const Design& d, const SimSettings& s, double re);

// "+3.0 dB" for a shift of 3: how the readout and the overlay window show it.
std::string ShiftText(double shiftDb);

}  // namespace ducton
