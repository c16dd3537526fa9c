// The check product, A times the inverse.
#include <cassert>

#include "matrix.h"

void multiply(const Matrix& a, const Matrix& b, Matrix& product, int n) {
  assert(n <= MAX_DIM);
  assert(&product != &a && &product != &b);
  for (int i = 0; i < n; ++i) {
    // The running sums of row i, one float each, rounded as stored elements
    // would be. Taking the terms k by k for the whole row gives each element
    // its terms in the same order, and lets the compiler vectorise over j.
    float sums[MAX_DIM] = {};
    for (int k = 0; k < n; ++k) {
      const auto a_ik = static_cast<double>(a[i][k]);
      for (int j = 0; j < n; ++j) {
        sums[j] =
            static_cast<float>(a_ik * static_cast<double>(b[k][j]) + static_cast<double>(sums[j]));
      }
    }
    for (int j = 0; j < n; ++j) {
      product[i][j] = sums[j];
    }
  }
}
