/*
 * Takes magnitude, phase and the resistor-reactance parallel straight from the real and imaginary
 * parts.
 */
#include "engine/complex.h"

#include <cmath>

#include "engine/frequency_grid.h"

namespace ducton {

double ComplexAbs(Complex a) { return std::sqrt(a.re * a.re + a.im * a.im); }

double ComplexArg(Complex a) {
  if (a.re == 0.0) {
    if (a.im > 0.0) return kPi / 2;
    if (a.im < 0.0) return -kPi / 2;
    return 0.0;
  }
  if (a.re > 0.0) return std::atan(a.im / a.re);
  if (a.im == 0.0) return kPi;
  // atan alone covers only the right half-plane: -1 + 1j gives -pi/4, plus pi is 3pi/4.
  if (a.im > 0.0) return std::atan(a.im / a.re) + kPi;
  return std::atan(a.im / a.re) - kPi;
}

// Multiplied through by the conjugate: r = 2 and x = 0.5 give g = 0.5, d = 0.5 and the result 1 +
// 1j.
Complex ParallelRX(double r, double x) {
  const double g = 1.0 / r;
  const double d = g * g + x * x;
  return {g / d, x / d};
}

}  // namespace ducton
