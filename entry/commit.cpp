/*
 * Turns the text of an entry field into the number to store. A text that cannot be read gets a
 * fixed replacement, then floors, the unit factor and limits are applied. The order differs by
 * field: driver, pipe and section floors act on the number as typed, while the checks on path
 * lengths and ports act on the converted value.
 */
#include "entry/commit.h"

#include "entry/numbers.h"
#include "entry/units.h"

namespace ducton {
namespace {

constexpr double kPipeFloor = 2e-12;

// The driver and pipe fields read only their first 31 characters.
double CutFieldValue(const std::string& text, double failure) {
  return ReadNumber(text.substr(0, 31)).value_or(failure);
}

}  // namespace

double DriverSlotValue(int slot, const std::string& text, double factor) {
  return DriverEntryValue(slot, CutFieldValue(text, 0.001), factor);
}

double DriverEntryValue(int slot, double typed, double factor) {
  double v = typed;
  // The floor comes before the factor: -3 with factor 10 becomes 0.001, then 0.01.
  if (v < 0.001) v = 0.001;
  v *= factor;
  // This minimum comes after the factor, so it holds for the stored value.
  if (slot == MinImpedanceSlot && v < 1.0) v = 1.0;
  return v;
}

double PipeSlotValue(const std::string& text, double factor) {
  double v = CutFieldValue(text, kPipeFloor);
  if (v <= 0.0) v = kPipeFloor;
  return v * factor;
}

void ClampStub(Design& d) {
  if (d.PipeData[StubSlot] > d.PipeData[LengthSlot]) d.PipeData[StubSlot] = d.PipeData[LengthSlot];
}

double SectionCellValue(const std::string& text) {
  double v = ReadNumber(text).value_or(1.0);
  if (v <= 0.0) v = kPipeFloor;
  return v;
}

double PathDiffValue(const std::string& text, double factor) {
  const double v = ReadNumber(text).value_or(0.0) * factor;
  return ShowableInBothUnits(v, LengthUnit) ? v : 0.0;  // refused as a text that is no number
}

double ConeAreaValue(const std::string& text, double factor) {
  return ReadNumber(text).value_or(0.0) * factor;
}

double PortEntryValue(const std::string& text, double factor, int unit) {
  const double v = CutFieldValue(text, 0.0) * factor;
  // Zero stands for every refusal here, so a caller cannot tell a bad text from a typed 0.
  return v > 0.0 && ShowableInBothUnits(v, unit) ? v : 0.0;
}

}  // namespace ducton
