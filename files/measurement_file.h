#pragma once
// Measured curves as measurement programs write them: FRD (frequency in Hz, level in dB, phase
// in degrees) and ZMA (frequency, impedance in ohms, phase). A line that does not start with a
// number is a comment (the usual '*', ';', '#' and '"' ones, column titles, blanks); a data line
// holds two or three values separated by blanks, tabs, commas or semicolons, and reads a decimal
// comma where the comma is not the separator.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "files/file_kinds.h"

namespace ducton {

enum class MeasurementKind { Response, Impedance };  // FRD, ZMA

struct MeasuredPoint {
  double hz = 0, magnitude = 0, phaseDegrees = 0;  // magnitude: dB or ohms
};

struct Measurement {
  MeasurementKind kind = MeasurementKind::Response;
  std::vector<MeasuredPoint> points;  // frequencies rising
  bool hasPhase = false;              // every data line had a third value
};

struct MeasurementRead {
  bool ok = false;
  bool unreadable = false;  // the file could not be read at all, as opposed to holding no curve
  std::string message;      // why nothing was loaded: "line 14: 'abc' is not a number"
  Measurement measurement;
};

MeasurementRead ReadMeasurementText(const std::string& bytes, MeasurementKind kind);

// Measurement programs write a few thousand lines at most; a larger file is not one.
constexpr std::size_t kMeasurementFileMaxBytes = 16 * 1024 * 1024;

// The windows take regular files only (files/file_kinds.h).
MeasurementRead ReadMeasurementFile(const std::string& path, MeasurementKind kind,
                                    FileKinds kinds = FileKinds::Any);

// By the name's ending, in any case: .frd a response, .zma an impedance, anything else nothing.
std::optional<MeasurementKind> MeasurementKindOf(const std::string& path);

// The file read as the kind its name gives; a name of neither kind, or of another kind than
// `only`, is refused with the endings it may have ("name a .zma (impedance) file").
MeasurementRead ReadNamedMeasurement(const std::string& path, FileKinds kinds = FileKinds::Any,
                                     std::optional<MeasurementKind> only = std::nullopt);

// The magnitude at `hz`, linear in ln f between the two measured points around it; nothing
// outside the measured range. Files round their frequencies, so a frequency within a
// millionth or so of an end still counts as that end.
std::optional<double> MagnitudeAt(const Measurement& m, double hz);

}  // namespace ducton
