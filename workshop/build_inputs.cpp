#include "workshop/build_inputs.h"

#include <cmath>

namespace ducton {

double SquareThroatWidthMm(const Design& d) {
  return std::sqrt(d.PipeData[ThroatSlot] * 100.0);  // sq cm to sq mm
}

double WidthMm(const BuildInputs& in, const Design& d) {
  return in.widthMm > 0.0 ? in.widthMm : SquareThroatWidthMm(d);
}

}  // namespace ducton
