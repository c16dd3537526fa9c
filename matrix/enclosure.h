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

// relative_error_bound taken a row of the enclosure at a time, in order:
// the same bits.
class RelativeErrorBound {
 public:
  explicit RelativeErrorBound(int n);
  void add_row(const float* x, const double* hi, const double* lo, const double* radius);
  double result() const;

 private:
  int n_;
  double columns_[MAX_DIM] = {};    // of |X - T^-1|
  double x_columns_[MAX_DIM] = {};  // of |X|
};

// The enclosure that enclose_inverse gives from the right residual with
// Scaling::kUnscaled, the same bits, a row at a time and kept nowhere: Z,
// the product of X and R^, is computed a row at a time, twice, not stored.
// For n <= MAX_DIM; the squares must outlive it.
class RightEnclosureRows {
 public:
  // Measures every row: Z's column sums, and what the second-order term
  // takes.
  RightEnclosureRows(const Square& x, const Square& residual, const Square& residual_error, int n);

  // Whether the residual proves anything; where not, every radius is
  // +infinity.
  bool proves() const { return proves_; }
  // The column sums of |Z|, summed in the order of the rows.
  const double* product_column_sums() const { return product_column_sums_; }
  // Sets row i of the enclosure: its centres hi + lo and its radii.
  void row(int i, double* hi, double* lo, double* radius) const;

 private:
  const Square& x_;
  const Square& residual_;
  const Square& residual_error_;
  int n_;
  double product_column_sums_[MAX_DIM] = {};
  // The second-order term of element (i, j) is mu_[i] columns_[j], rounded up.
  double mu_[MAX_DIM] = {};
  double columns_[MAX_DIM] = {};
  bool proves_ = false;
};

#endif  // MATINV_MATRIX_ENCLOSURE_H
