// The fast sweep for any x86-64 processor.
#include <emmintrin.h>

#include "engine/sweep_lanes.h"

extern "C" __m128d _ZGVbN2v_log(__m128d);  // glibc's vector logarithm (libmvec)

namespace ducton {
namespace {

using Vec = __m128d;
constexpr int kBlock = 3;

void LogLanes(double* x) {
  for (int j = 0; j < kPoints; j += 2) _mm_storeu_pd(x + j, _ZGVbN2v_log(_mm_loadu_pd(x + j)));
}

}  // namespace
}  // namespace ducton

#include "engine/sweep_kernel.h"

namespace ducton {

const SweepKernel& PlainKernel() {
  static const SweepKernel kernel{SolveLanes, TakeLanes};
  return kernel;
}

}  // namespace ducton
