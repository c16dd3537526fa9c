#include <cassert>

#include "matrix.h"

void multiply(const Matrix& a, const Matrix& b, Matrix& product, int n) {
  assert(n <= MAX_DIM);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      product[i][j] = 0.0F;
      for (int k = 0; k < n; ++k) {
        product[i][j] =
            static_cast<float>(static_cast<double>(a[i][k]) * static_cast<double>(b[k][j]) +
                               static_cast<double>(product[i][j]));
      }
    }
  }
}
