// Enclosures of the exact inverse's elements, and the error bound they prove.
#ifndef MATINV_MATRIX_ENCLOSURE_H
#define MATINV_MATRIX_ENCLOSURE_H

#include "matrix.h"

// Which residual a bound is proved from: R = T X - I (right), or
// L = X T - I (left).
enum class ResidualSide { kRight, kLeft };

// A square of doubles with room for MAX_DIM rows and columns.
using Square = double[MAX_DIM][MAX_DIM];

// An enclosure of every element of T^-1, the exact inverse of the matrix as
// typed: element (i, j) lies within radius[i][j] of hi[i][j] + lo[i][j]
// (a sum kept unrounded). A radius of +infinity proves nothing.
struct alignas(64) InverseEnclosure {
  Square hi;
  Square lo;
  Square radius;
};

// Whether an enclosure also tries the diagonal scaling by powers of two that
// makes the residual smallest (see enclose_inverse), or only the unscaled
// residual, which is cheaper and settles most well-scaled matrices.
enum class Scaling { kUnscaled, kBest };

// Sets `product` to Z = fl(X R^) (right) or fl(R^ X) (left), each element
// summed in the order of k, for X = `x` and R^ = `residual`. n <= MAX_DIM.
void residual_product(const Square& x, const Square& residual, int n, ResidualSide side,
                      Square& product);

// Encloses T^-1 from an approximate inverse `x` (X) and its residual of side
// `side`, given as `residual` (R^, computed), `residual_error` (a bound of
// |R - R^| elementwise, R the exact residual) and `product`, Z as
// residual_product computes it. T^-1 = X - Z - (X R - Z) - Delta R (right)
// where Delta = T^-1 - X, and likewise on the left; the last term is
// bounded under the diagonal scaling, by powers of two, that makes the
// residual smallest (see enclosure.cpp). Every rounding is accounted for.
// Returns false, with every radius infinite, where the residual proves
// nothing. n <= MAX_DIM.
bool enclose_inverse(const Square& x, const Square& residual, const Square& residual_error,
                     const Square& product, int n, ResidualSide side, InverseEnclosure& enclosure,
                     Scaling scaling = Scaling::kBest);

// Returns an upper bound of ||X - T^-1||_1 / ||T^-1||_1 from an enclosure of
// T^-1, for the float matrix `x`; +infinity where it proves nothing.
double relative_error_bound(const Matrix& x, const InverseEnclosure& enclosure, int n);

#endif  // MATINV_MATRIX_ENCLOSURE_H
