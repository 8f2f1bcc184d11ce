#pragma once
// The complex value of the analog network and its few operations.

namespace ducton {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

inline Complex ComplexAdd(Complex a, Complex b) { return {a.re + b.re, a.im + b.im}; }
inline Complex ComplexSub(Complex a, Complex b) { return {a.re - b.re, a.im - b.im}; }
inline Complex ComplexMul(Complex a, Complex b) {
  return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}
inline Complex ComplexDiv(Complex a, Complex b) {
  const double d = b.re * b.re + b.im * b.im;
  return {(a.re * b.re + a.im * b.im) / d, (a.im * b.re - a.re * b.im) / d};
}
inline Complex ComplexParallel(Complex a, Complex b) {
  return ComplexDiv(ComplexMul(a, b), ComplexAdd(a, b));
}
double ComplexAbs(Complex a);
double ComplexArg(Complex a);  // -pi < phi <= pi; the negative real axis gives +pi
// r in parallel with a reactance: 1 / (1/r - j*x)
Complex ParallelRX(double r, double x);

}  // namespace ducton
