#ifndef MATINV_EXACT_RATIONAL_INVERSE_H
#define MATINV_EXACT_RATIONAL_INVERSE_H

#include <cstdint>
#include <string_view>

#include "big_integer.h"
#include "float_conversion.h"
#include "matrix.h"

// A number as typed, exactly: its text's value, (-1)^negative m
// 2^two_power 5^five_power, where m is the text's digits read in its base,
// or `small` where there are no digits (a float's value, or 0).
struct ExactNumber {
  TextValue text;
  std::uint64_t small = 0;
};

// Returns the exact value of a finite float.
ExactNumber exact_float(float value);

// The exact inverse of a matrix A of such numbers, n <= MAX_DIM. A is held
// as diag(r)^-1 M, M an integer matrix and r_i = 2^a 5^b the least that
// makes row i whole; so A^-1 = adj(M) diag(r) / det(M). The determinant and
// the adjugate are found modulo primes below 2^31, as many as Hadamard's
// bound on their size asks, and put together by the Chinese remainder
// theorem: exact, in about n^3 word operations a prime.
class ExactInverse {
 public:
  enum class Outcome {
    kInvertible,
    kSingular,  // det A = 0 exactly
    kDeclined,  // the numbers are too long to finish in about 0.1 s
  };

  // Computes the inverse of the leading n x n block of `a`. Declines, before
  // any costly step, where the estimated work exceeds the budget.
  Outcome compute(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int n);

  // Element (i, j) of A^-1 as numerator / denominator, denominator > 0;
  // after kInvertible.
  void element(int i, int j, BigInteger& numerator, BigInteger& denominator) const;
  // Element (i, j) of A Y, for Y given by its elements in thousandths
  // (y[k][j] / 1000), rounded to thousandths with ties to even; `negative`
  // tells the sign of the value before rounding.
  BigInteger product_in_thousandths(const BigInteger (&y)[MAX_DIM][MAX_DIM], int i, int j,
                                    bool& negative) const;
  // Element (i, j) of A A^-1, computed, as numerator / denominator.
  void product_with_inverse(int i, int j, BigInteger& numerator, BigInteger& denominator) const;

 private:
  bool build_integer_matrix(const ExactNumber (&a)[MAX_DIM][MAX_DIM]);
  Outcome combine_residues(std::uint64_t bound_bits);

  int n_ = 0;
  BigInteger m_[MAX_DIM][MAX_DIM];
  // The elements of M that fit in 63 bits, which most do, also natively.
  bool fits_[MAX_DIM][MAX_DIM] = {};
  std::int64_t small_[MAX_DIM][MAX_DIM] = {};
  BigInteger row_scale_[MAX_DIM];
  BigInteger determinant_;
  BigInteger adjugate_[MAX_DIM][MAX_DIM];
};

// Returns numerator / denominator (denominator > 0) rounded to an integer,
// ties to even.
BigInteger round_quotient(const BigInteger& numerator, const BigInteger& denominator);
// The same into `rounded`, with `remainder` as room to work in.
void round_quotient(const BigInteger& numerator, const BigInteger& denominator, BigInteger& rounded,
                    BigInteger& remainder);

// Returns numerator / denominator (denominator > 0) in double, within a
// relative 2^-50 of it, or an infinity beyond double's range (or 0 below
// its subnormal range).
double approximate_quotient(const BigInteger& numerator, const BigInteger& denominator);

#endif  // MATINV_EXACT_RATIONAL_INVERSE_H
