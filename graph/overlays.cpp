/*
 * Loads measured curves and converts them to the scales of the computed graphs. A curve passes
 * from LoadOverlay through AddOverlay into the list; for drawing, OverlayRows asks OverlayValue
 * for each grid point, which in turn takes the shifted magnitude from OverlayMagnitude. An empty
 * optional travels up this chain wherever the measurement gives no value.
 */
#include "graph/overlays.h"

#include <cmath>

#include "engine/frequency_grid.h"
#include "engine/plot_frame.h"
#include "entry/numbers.h"

namespace ducton {
namespace {

constexpr int kTracedPoints = 135;  // as the response and impedance graphs

std::string FileName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

OverlayLoad LoadOverlay(const std::string& path, FileKinds kinds) {
  OverlayLoad load;
  MeasurementRead read = ReadNamedMeasurement(path, kinds);
  if (!read.ok) {
    load.unreadable = read.unreadable;
    load.message = read.message;
    return load;
  }
  load.ok = true;
  load.overlay.name = FileName(path);
  load.overlay.curve = std::move(read.measurement);
  return load;
}

bool AddOverlay(std::vector<Overlay>& overlays, Overlay overlay) {
  // A full list is left as it is, and the overlay passed in is dropped.
  if (overlays.size() >= kMaxOverlays) return false;
  overlays.push_back(std::move(overlay));
  return true;
}

std::optional<double> OverlayMagnitude(const Overlay& o, std::int32_t hzStart, int k) {
  const std::optional<double> m = MagnitudeAt(o.curve, SweepHz(hzStart, k));
  // The shift is in dB, so an impedance in ohms is returned without it.
  if (!m || o.Graph() == GraphKind::Impedance) return m;
  return *m + o.shiftDb;
}

// The inverse of the scales the readout and the export read: a level w dB reads
// RefDb + 10 + 10 log10 v; an impedance is z times R(e) with v = z^2.
std::optional<double> OverlayValue(const Overlay& o, const Design& d, const SimSettings& s,
                                   double re, int k) {
  const std::optional<double> m = OverlayMagnitude(o, s.HzStart, k);
  if (!m) return std::nullopt;
  if (o.Graph() == GraphKind::Impedance) {
    // With re = 8, a measured 16 ohms gives z = 2 and the value 4; re must not be zero.
    const double z = *m / re;
    return z * z;
  }
  // With RefDb = 102, a level of 112 dB gives 1 and 122 dB gives 10.
  return std::pow(10.0, (*m - ResponseReference(d, s).RefDb - 10.0) / 10.0);
}

std::vector<int> OverlayRows(const Overlay& o, const Design& d, const SimSettings& s, double re) {
  const int base = o.Graph() == GraphKind::Impedance ? kFrameBottom : ResponseReference(d, s).yR;
  // Row 0 remains wherever there is no value, and at index 0, which belongs to no grid point.
  std::vector<int> rows(kTracedPoints + 1, 0);
  for (int k = 1; k <= kTracedPoints; ++k) {
    const std::optional<double> v = OverlayValue(o, d, s, re, k);
    if (v) rows[static_cast<std::size_t>(k)] = LevelRow(base, *v);
  }
  return rows;
}

std::string ShiftText(double shiftDb) {
  std::string number = ShowNumber(shiftDb, 1.0, 1, 0);
  // A small negative shift such as -0.04 rounds to "-0.0"; it is shown as "0.0 dB", without a
  // sign, while 1.5 becomes "+1.5 dB".
  if (number == "-0.0") number = "0.0";
  return (number[0] == '-' || number == "0.0" ? number : "+" + number) + " dB";
}

}  // namespace ducton
