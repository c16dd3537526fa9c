// The Matrix type and the arithmetic on matrices.
#ifndef MATINV_MATRIX_MATRIX_H
#define MATINV_MATRIX_MATRIX_H

// The inversion, the check product and the error bound are specified to
// the bit in IEEE arithmetic, infinities and NaNs included.
#if defined(__FAST_MATH__) || (defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__)
#error "matinv's arithmetic needs IEEE semantics: build without -ffast-math and -ffinite-math-only"
#endif

#include <cfloat>

// Every result is specified to the bit, with each expression on floats
// evaluated in double where the code says so and rounded where it says so.
// A compiler that evaluates float expressions in a wider type (x87) would
// round elsewhere.
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their type");

// Capacity of a matrix in rows and in columns.
inline constexpr int MAX_DIM = 20;

// A square single-precision matrix with room for MAX_DIM rows and columns,
// row-major. A matrix of dimension n uses its leading n x n block; the other
// elements carry no data.
using Matrix = float[MAX_DIM][MAX_DIM];

// Inverts the leading n x n block of `work` by Gauss-Jordan elimination with
// partial pivoting, applying every row operation to `work` and `inverse` alike.
//
// Every element expression is evaluated in double precision from the float
// operands and rounded to float when it is stored; row exchanges move the
// stored bits unchanged. Only the leading n x n blocks are read or written.
// Results are the same bits in every build, NaNs aside: which NaN an
// operation on two NaNs passes on is the compiler's choice.
//
//   work     (in/out) on entry, the matrix to invert; on return, the reduced
//            matrix, exactly the identity (zeros of either sign) when no
//            infinity or NaN arose. Its content is destroyed either way.
//   inverse  (out)    any content on entry; on return, the inverse.
//   n        (in)     the dimension, n <= MAX_DIM. For n <= 0 nothing is
//            written and the result is true.
// `work` and `inverse` must be different matrices.
//
// Returns false when the matrix is singular: some column k has no usable
// pivot, that is, work[k][k] ... work[n-1][k] are all exactly zero after the
// first k columns have been reduced. The routine stops at that column, and
// both matrices then hold the partial reduction of columns 0 ... k-1. A NaN is
// a usable pivot: NaNs and infinities flow through the arithmetic instead.
bool inverse_matrix(Matrix& work, Matrix& inverse, int n);

// Returns the row from `k` to n-1 whose element in column `k` of `work` has
// the largest magnitude, the upper one among equals, or -1 when all of them
// are zero. A NaN candidate is always taken, and so is the one after it.
// n <= MAX_DIM.
int find_pivot_row(const Matrix& work, int k, int n);

// Copies the leading n x n block of `from` into `to`, bit for bit.
// n <= MAX_DIM.
void copy_matrix(const Matrix& from, Matrix& to, int n);

// Sets `product` to a * b, element by element: the running sum of each
// element starts at +0 and takes the terms k = 0 ... n-1 in order, each term
// added in double precision and the sum rounded to float after every term.
// Only the leading n x n blocks are read or written; n <= MAX_DIM.
// `product` must be neither `a` nor `b`, which are read after it is written.
void multiply(const Matrix& a, const Matrix& b, Matrix& product, int n);

// Returns the 1-norm of the leading n x n block of `m`, the largest sum of
// magnitudes of a column, summed in double precision. A NaN anywhere gives a
// NaN. n <= MAX_DIM.
double norm_1(const Matrix& m, int n);

// Returns the condition number of `a` in the 1-norm as estimated from its
// computed inverse: norm_1(a) * norm_1(inverse), in double precision. n <=
// MAX_DIM.
double condition_estimate(const Matrix& a, const Matrix& inverse, int n);

// Returns whether every element of the leading n x n block of `m` is
// finite. n <= MAX_DIM.
bool all_finite(const Matrix& m, int n);

#endif  // MATINV_MATRIX_MATRIX_H
