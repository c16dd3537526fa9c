// A copy of a matrix's leading block.
#include <cassert>

#include "matrix.h"

void copy_matrix(const Matrix& from, Matrix& to, int n) {
  assert(n <= MAX_DIM);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      to[i][j] = from[i][j];
    }
  }
}
