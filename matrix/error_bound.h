// The proved bound of the inverse's error against the matrix as stored or as typed.
#ifndef MATINV_MATRIX_ERROR_BOUND_H
#define MATINV_MATRIX_ERROR_BOUND_H

#include "enclosure.h"
#include "matrix.h"

// What single precision did to the matrix as typed: for each element, the
// typed value minus the stored one, rounded to double, and a bound of how
// far that double is from the exact difference. Kept apart from the
// matrices, whose bits are the dialogue's.
struct alignas(64) MatrixDeviation {
  // First, so that it shares a page with the differences.
  bool any_inexact = false;  // some element's text is not exactly its float
  double difference[MAX_DIM][MAX_DIM];
  double error[MAX_DIM][MAX_DIM];
};

// Returns a proved upper bound of the relative error of `inverse` (X) as
// the inverse of T, the matrix as typed (A as stored, where `typed` is null
// or every element was exact): ||X - T^-1||_1 / ||T^-1||_1, for the exact
// inverse of T. The bound follows from the residual of side `side`,
// computed in double with every rounding accounted for, and holds in every
// build, whatever the matrix; it is the same bits in every build.
//
//   a        (in) the matrix as stored, its leading n x n block.
//   inverse  (in) its computed inverse, likewise.
//   n        (in) the dimension, n <= MAX_DIM. For n <= 0 the result is 0.
//   typed    (in) the typed values' deviations from `a`, or null.
//   side     (in) the residual to prove it from.
//
// Returns +infinity where no bound can be proved: the residual's norm
// bound is 1 or more (T may then be singular, X no inverse of it), or a
// value is not finite. Two passes of n^3 operations in double, three where
// some element is inexact.
double residual_error_bound(const Matrix& a, const Matrix& inverse, int n,
                            const MatrixDeviation* typed, ResidualSide side);

// Returns the smaller of the bounds from the two residuals.
double inverse_error_bound(const Matrix& a, const Matrix& inverse, int n,
                           const MatrixDeviation* typed = nullptr);

// What both residuals prove of an inverse: per side (0 right, 1 left), the
// relative bound of residual_error_bound and an enclosure of every element
// of T^-1 (enclose_inverse), from the same residual.
struct alignas(64) InverseProof {
  double bound[2] = {};
  InverseEnclosure enclosure[2] = {};
};

// Proves what both residuals of `inverse` prove, as above, their
// enclosures with `scaling`. n <= MAX_DIM.
void prove_inverse(const Matrix& a, const Matrix& inverse, int n, const MatrixDeviation* typed,
                   InverseProof& proof, Scaling scaling = Scaling::kBest);

// Proves what the residual of side `side` alone proves, into that side's
// place in `proof`; the other side's is left as it was. n <= MAX_DIM.
void prove_residual(const Matrix& a, const Matrix& inverse, int n, const MatrixDeviation* typed,
                    ResidualSide side, Scaling scaling, InverseProof& proof);

#endif  // MATINV_MATRIX_ERROR_BOUND_H
