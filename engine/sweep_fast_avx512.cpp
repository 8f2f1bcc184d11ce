// The fast sweep for processors with AVX-512; called only when the processor has it. It takes
// the AVX2 build's logarithm and fuses the same multiply-adds, so its bits are that build's.
// Every header is read before the target switch, so no inline function of theirs is built
// for AVX-512 where a plain build of it could be replaced.
#include <immintrin.h>

#include <cmath>
#include <cstring>
#include <utility>

#include "engine/sweep_lanes.h"
#include "engine/sweep_steps.h"

#if defined(__clang__)
#pragma clang attribute push( \
    __attribute__((target("avx512f,avx512dq,avx512vl,avx512bw,avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,avx512bw,avx2,fma")
#endif

#include "engine/sweep_log_avx2.h"

namespace ducton {
namespace {

using Vec = __m512d;
constexpr int kBlock = 3;

}  // namespace
}  // namespace ducton

#include "engine/sweep_kernel.h"

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif

namespace ducton {

const SweepKernel& Avx512Kernel() {
  static const SweepKernel kernel{SolveLanes, TakeLanes};
  return kernel;
}

}  // namespace ducton
