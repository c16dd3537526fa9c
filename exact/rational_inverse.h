// The exact inverse of a matrix of exact numbers, and the rational helpers.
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
// as diag(r)^-1 M, M an integer matrix and r_i = 2^a 5^b (a and b of any
// sign) the least such power that makes row i whole; so A^-1 = adj(M)
// diag(r) / det(M). The determinant and the adjugate are found modulo
// primes below 2^31, as many as Hadamard's bound on their size asks, and
// put together by the Chinese remainder theorem: exact, in about n^3 word
// operations a prime.
class ExactInverse {
 public:
  enum class Outcome {
    kInvertible,
    kSingular,  // det A = 0 exactly
    kTooLong,   // the numbers are too long to finish in about 0.1 s
    kExponent,  // an element's exponent is beyond +-kPowerLimit
  };
  // The largest exponent of a number taken, either way: of its leading
  // digit, as scientific notation writes it, 10 (or 2) to that power.
  static constexpr std::int64_t kPowerLimit = std::int64_t{1} << 20;

  // Whether the inverse is to be written as fractions, whose greatest
  // common divisors and long texts the budget counts too.
  explicit ExactInverse(bool fractions = false) : fractions_(fractions) {}

  // Computes the inverse of the leading n x n block of `a`, 1 <= n <=
  // MAX_DIM. Declines, before any costly step, where the estimated work
  // of the whole run exceeds the budget, about 3e8 instructions; and,
  // after the adjugate, where printing the elements it found would pass
  // it. After kExponent, `element` is the first such element in row order.
  Outcome compute(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int n, int& element);

  // The instructions a whole run with an exact inverse of an n x n matrix
  // modulo `primes` primes takes, as estimated; with `fractions`, written
  // as fractions.
  static double estimated_instructions(int n, std::uint64_t primes, bool fractions);
  // After compute: the primes Hadamard's bound asked, and those the budget
  // estimated from the largest element of each row; the budget's estimate
  // of the whole run, as far as compute went.
  std::uint64_t primes_used() const { return primes_used_; }
  std::uint64_t primes_estimated() const { return primes_estimated_; }
  double estimate() const { return estimate_; }

  // Element (i, j) of A^-1 as numerator / denominator, denominator > 0;
  // after kInvertible.
  void element(int i, int j, BigInteger& numerator, BigInteger& denominator) const;
  // The same by columns, for every element of a column at the cost of one
  // product: element (i, j) = adjugate(i, j) * factor / denominator, with
  // column j's `factor` and `denominator` > 0.
  void column(int j, BigInteger& factor, BigInteger& denominator) const;
  const BigInteger& adjugate(int i, int j) const { return adjugate_[i][j]; }
  // Every element as numerator / denominator in lowest terms,
  // denominator > 0; after kInvertible.
  void lowest_terms(BigInteger (&numerators)[MAX_DIM][MAX_DIM],
                    BigInteger (&denominators)[MAX_DIM][MAX_DIM]) const;

 private:
  bool build_integer_matrix(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int& element);
  // The instructions of printing the elements beyond what
  // estimated_instructions counts, from their sizes; after the adjugate.
  double estimated_long_element_instructions() const;
  Outcome combine_residues(std::uint64_t bound_bits);
  // Puts the adjugate and the determinant together from their residues
  // modulo the `count` primes.
  void reconstruct(const std::uint32_t* primes, const std::uint32_t* residues, std::uint64_t count);

  bool fractions_;
  std::uint64_t primes_used_ = 0;
  std::uint64_t primes_estimated_ = 0;
  double estimate_ = 0.0;
  double powers_estimate_ = 0.0;  // of the rows' scales
  int n_ = 0;
  BigInteger m_[MAX_DIM][MAX_DIM];
  // The elements of M that fit in 63 bits, which most do, also natively.
  bool fits_[MAX_DIM][MAX_DIM] = {};
  std::int64_t small_[MAX_DIM][MAX_DIM] = {};
  // r_j as a fraction: 2^max(a,0) 5^max(b,0) over 2^max(-a,0) 5^max(-b,0).
  BigInteger scale_numerator_[MAX_DIM];
  BigInteger scale_denominator_[MAX_DIM];
  // Its powers, a and b above negated: r_j = 2^-twos 5^-fives.
  std::int64_t scale_twos_[MAX_DIM] = {};
  std::int64_t scale_fives_[MAX_DIM] = {};
  // Whether each is other than 1, so that multiplying by it counts.
  bool scale_up_[MAX_DIM] = {};
  bool scale_down_[MAX_DIM] = {};
  BigInteger determinant_;
  BigInteger adjugate_[MAX_DIM][MAX_DIM];
};

// Sets row `numbers` (n of them) over a common denominator, each read
// afresh from its digits and powers: numbers[k] = numerators[k] /
// denominator, the denominator the least power of 2 and 5 of the powers
// the texts give (not the least that makes the row whole).
void exact_row(const ExactNumber* numbers, int n, BigInteger* numerators, BigInteger& denominator);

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

// Whether |p / q| > |r / s|, for q and s > 0.
bool exceeds_in_magnitude(const BigInteger& p, const BigInteger& q, const BigInteger& r,
                          const BigInteger& s);

#endif  // MATINV_EXACT_RATIONAL_INVERSE_H
