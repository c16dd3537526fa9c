#ifndef MATINV_MATRIX_EXACTNESS_H
#define MATINV_MATRIX_EXACTNESS_H

#include "enclosure.h"
#include "matrix.h"

// Returns whether column `j` of the float inverse `x` is exactly column j of
// A^-1: A x_j - e_j is exactly zero. The products of floats are exact in
// double and their sum is formed exactly. n <= MAX_DIM.
bool column_is_exact(const Matrix& a, const Matrix& x, int n, int j);

// Returns whether row `i` of `x` is exactly row i of A^-1: x_i A - e_i^T is
// exactly zero. n <= MAX_DIM.
bool row_is_exact(const Matrix& a, const Matrix& x, int n, int i);

// The same for an inverse `y` in double: each product with a float is
// split exactly in two (Veltkamp) before the exact sum.
bool column_is_exact(const Matrix& a, const Square& y, int n, int j);
bool row_is_exact(const Matrix& a, const Square& y, int n, int i);

#endif  // MATINV_MATRIX_EXACTNESS_H
