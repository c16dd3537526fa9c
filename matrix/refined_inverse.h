#ifndef MATINV_MATRIX_REFINED_INVERSE_H
#define MATINV_MATRIX_REFINED_INVERSE_H

#include "enclosure.h"
#include "error_bound.h"
#include "matrix.h"

// Encloses every element of T^-1, the exact inverse of the matrix as typed
// (A as stored where `typed` is null), more tightly than the float inverse
// can: from an inverse Y computed in double by Gauss-Jordan elimination on
// A + D and refined by two steps of Y - Y R, with R = T Y - I computed from
// error-free products and sums, and then by the residual of the final Y
// (enclose_inverse). Every rounding is accounted for. Returns false, every
// radius infinite, where it proves nothing. Where `refined` is not null, it
// receives Y. About 8 n^3 operations.
bool enclose_refined_inverse(const Matrix& a, int n, const FineMatrixDeviation* typed,
                             InverseEnclosure& enclosure, Square* refined = nullptr);

#endif  // MATINV_MATRIX_REFINED_INVERSE_H
