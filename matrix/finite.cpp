// Whether a matrix's leading block holds only finite numbers.
#include <cassert>
#include <cmath>

#include "matrix.h"

bool all_finite(const Matrix& m, int n) {
  assert(n <= MAX_DIM);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      if (!std::isfinite(m[i][j])) {
        return false;
      }
    }
  }
  return true;
}
