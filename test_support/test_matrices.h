// Test helpers: matrices with known inverses.
#ifndef MATINV_TEST_SUPPORT_TEST_MATRICES_H
#define MATINV_TEST_SUPPORT_TEST_MATRICES_H

// Matrices the tests of several units invert, given by rows.

#include <cstddef>
#include <vector>

using Rows = std::vector<std::vector<float>>;

// Returns the Hilbert matrix of order `n` as stored: 1 / (i + j + 1), each
// quotient rounded to float.
inline Rows hilbert(int n) {
  Rows rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      rows[static_cast<std::size_t>(i)].push_back(1.0F / static_cast<float>(i + j + 1));
    }
  }
  return rows;
}

#endif  // MATINV_TEST_SUPPORT_TEST_MATRICES_H
