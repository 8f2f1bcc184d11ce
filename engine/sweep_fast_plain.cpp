// The fast sweep for any x86-64 processor.
#include <emmintrin.h>

#include "engine/sweep_lanes.h"

extern "C" __m128d _ZGVbN2v_log(__m128d);  // glibc's vector logarithm (libmvec)

namespace ducton {
namespace {

void LogLanes(double* x) {
  for (int j = 0; j < kPoints; j += 2) _mm_store_pd(x + j, _ZGVbN2v_log(_mm_load_pd(x + j)));
}

}  // namespace
}  // namespace ducton

#include "engine/sweep_kernel.h"

namespace ducton {

void SolveLanesPlain(Design& design, const PipeModel& model, const SimSettings& settings,
                     SweepLanes& lanes) {
  SolveLanes(design, model, settings, lanes);
}

}  // namespace ducton
