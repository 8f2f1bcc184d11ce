// The fast sweep for processors with AVX2 and FMA; called only when the processor has them.
// Every header is read before the target switch, so no inline function of theirs is built
// for AVX2 where a plain build of it could be replaced.
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

#include "engine/sweep_log_avx2.h"

namespace ducton {
namespace {

using Vec = __m256d;
constexpr int kBlock = 4;  // 5 % faster than 3 though it spills; 2, 5 and 6 are slower

}  // namespace
}  // namespace ducton

#include "engine/sweep_kernel.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace ducton {

const SweepKernel& Avx2Kernel() {
  static const SweepKernel kernel{SolveLanes, TakeLanes};
  return kernel;
}

}  // namespace ducton
