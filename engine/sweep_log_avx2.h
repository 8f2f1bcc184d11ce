#pragma once
// The damping table's logarithm, four points at a time, for the AVX2 and the AVX-512 builds:
// both include it inside their target switch, having read its headers before, and take this
// one, so that their bits agree.
#include <immintrin.h>

#include "engine/frequency_grid.h"

extern "C" __m256d _ZGVdN4v_log(__m256d);  // glibc's vector logarithm (libmvec)

namespace ducton {
namespace {

void LogLanes(double* x) {
  for (int j = 0; j < kPoints; j += 4) {
    _mm256_storeu_pd(x + j, _ZGVdN4v_log(_mm256_loadu_pd(x + j)));
  }
}

}  // namespace
}  // namespace ducton
