// The exact inverse: the integer form of A, residues, eliminations, reconstruction.
#include "rational_inverse.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "memory_exhausted.h"
#include "modular_arithmetic.h"
#include "prime_table.h"

namespace {

// The work allowed, in instructions of the whole run as estimated below:
// about 0.1 s on a quiet machine here. A benchmark's build may lift it, to
// measure what the estimate declines.
#if defined(MATINV_EXACT_WORK_BUDGET)
constexpr double kWorkBudget = MATINV_EXACT_WORK_BUDGET;
#else
constexpr double kWorkBudget = 3e8;
#endif
// log2(5), for the size of a power of 5.
constexpr double kLog2Of5 = 2.321928094887362;
// Every prime of the table exceeds 2^30.99: so k of them make a product
// above 2^(30.99 k).
constexpr std::uint64_t kPrimeCentibits = 3099;

// The number of primes whose product exceeds 2^bits.
std::uint64_t primes_for(std::uint64_t bits) {
  return (bits * 100 + kPrimeCentibits) / kPrimeCentibits;
}

// An upper bound of the bits of |m| 2^two 5^five, m of `digit_bits` bits.
std::uint64_t estimated_bits(std::uint64_t digit_bits, std::int64_t two, std::int64_t five) {
  // log2(5) < 2.3220 < 2378 / 1024.
  return digit_bits + static_cast<std::uint64_t>(two) +
         static_cast<std::uint64_t>(five) * 2378 / 1024 + 1;
}

// A nonzero number as m 2^two 5^five, its mantissa m freed of the factors
// 2 and 5 where it fits in 64 bits (`small`), else of its trailing zero
// digits alone (`digits` in `base`).
// Left uninitialized: a square of them is filled by normalize(), and
// zeroing it first would cost as much again.
struct Normalized {
  std::uint64_t small;
  std::string_view digits;
  int base;
  std::int64_t two;
  std::int64_t five;
  bool negative;
  bool fits;  // m is `small`
};

// The digits as a 64-bit number, where they fit.
bool digits_in_64_bits(std::string_view digits, int base, std::uint64_t& value) {
  value = 0;
  for (const char c : digits) {
    if (__builtin_mul_overflow(value, static_cast<std::uint64_t>(base), &value) ||
        __builtin_add_overflow(value, static_cast<std::uint64_t>(digit_value(c)), &value)) {
      return false;
    }
  }
  return true;
}

// Returns `number` normalized; false where it is 0.
bool normalize(const ExactNumber& number, Normalized& form) {
  form.small = 0;
  form.digits = {};
  form.fits = false;
  form.negative = number.text.negative;
  form.two = number.text.two_power;
  form.five = number.text.five_power;
  form.base = number.text.base;
  std::string_view digits = number.text.digits;
  if (digits.empty()) {
    form.small = number.small;
    form.fits = true;
  } else {
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    const std::size_t last = digits.find_last_not_of('0');
    if (last == std::string_view::npos) {
      return false;
    }
    // Each trailing zero digit is a factor of the base: 2^4, or 2 5.
    const auto zeros = static_cast<std::int64_t>(digits.size() - last - 1);
    form.two += form.base == 16 ? 4 * zeros : zeros;
    form.five += form.base == 16 ? 0 : zeros;
    form.digits = digits.substr(0, last + 1);
    form.fits = digits_in_64_bits(form.digits, form.base, form.small);
  }
  if (!form.fits) {
    return true;
  }
  if (form.small == 0) {
    return false;
  }
  const int twos = std::countr_zero(form.small);
  form.small >>= twos;
  form.two += twos;
  for (; form.small % 5 == 0; form.small /= 5) {
    ++form.five;
  }
  return true;
}

// The exponent of a number as scientific notation writes it, a power of
// ten (of two for hexadecimal and for a float's value): its leading
// digit's, wherever the text put the point. Not for 0.
// A text keeps at most TextValue's 200 significant digits, so its powers of
// 2 and 5 lie within 800 of it.
std::int64_t leading_exponent(const ExactNumber& number) {
  const TextValue& text = number.text;
  std::string_view digits = text.digits;
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) {
    return text.two_power + static_cast<std::int64_t>(std::bit_width(number.small)) - 1;
  }
  const auto places = static_cast<std::int64_t>(digits.size()) - 1;
  if (text.base == 16) {
    const auto leading_bits =
        static_cast<std::int64_t>(std::bit_width(static_cast<unsigned>(digit_value(digits[0]))));
    return text.two_power + 4 * places + leading_bits - 1;
  }
  return text.five_power + places;
}

bool is_zero(const ExactNumber& number) {
  return number.text.digits.empty()
             ? number.small == 0
             : number.text.digits.find_first_not_of('0') == std::string_view::npos;
}

// An upper bound of the bits of the normalized mantissa.
std::uint64_t mantissa_bits(const Normalized& form) {
  if (form.fits) {
    return static_cast<std::uint64_t>(std::bit_width(form.small));
  }
  // log2(10) < 3.3220 < 3402 / 1024.
  const std::uint64_t count = form.digits.size();
  return form.base == 16 ? 4 * count : count * 3402 / 1024 + 1;
}

// The bits that sqrt(n), the Hadamard bound's factor of a row, may add.
std::uint64_t half_log_bits(int n) {
  return (static_cast<std::uint64_t>(std::bit_width(static_cast<unsigned>(n))) + 1) / 2;
}

// Sets `value` to (-1)^negative m 2^two 5^five (two, five >= 0) where that
// fits in 63 bits; false where it does not.
bool fits_in_64_bits(const Normalized& form, std::int64_t two, std::int64_t five,
                     std::int64_t& value) {
  std::uint64_t m = form.small;
  if (!form.fits || two > 62 || five > 27) {
    return false;
  }
  for (std::int64_t k = 0; k < five; ++k) {
    if (__builtin_mul_overflow(m, std::uint64_t{5}, &m)) {
      return false;
    }
  }
  if (static_cast<std::int64_t>(std::bit_width(m)) + two > 63) {
    return false;
  }
  const auto magnitude = static_cast<std::int64_t>(m << two);
  value = form.negative ? -magnitude : magnitude;
  return true;
}

// Sets `value` to `small`: in two halves, as a BigInteger is set from a
// signed 64-bit value.
void set_unsigned(BigInteger& value, std::uint64_t small) {
  value.set(static_cast<std::int64_t>(small >> 32));
  value.multiply_by_power_of_two(32);
  value += BigInteger(static_cast<std::int64_t>(small & 0xFFFFFFFFU));
}

// Sets `value` to the mantissa of `form`, as a big integer.
void set_mantissa(const Normalized& form, BigInteger& value) {
  if (form.fits) {
    set_unsigned(value, form.small);
  } else {
    value.set_digits(form.digits, form.base);
  }
}

// x 2^power, without the maths library.
double scaled_by_two(double x, std::int64_t power) {
  for (; power > 1000; power -= 1000) {
    x *= 0x1p1000;
  }
  for (; power < -1000; power += 1000) {
    x *= 0x1p-1000;
  }
  return x * std::bit_cast<double>(static_cast<std::uint64_t>(0x3FF + power) << 52);
}

// Returns b >= 0 with ||row||_2 < 2^b, from each element's mantissa: |m|
// < (t + 2^-52) 2^e for t its mantissa truncated. The squares, scaled by a
// power of two, are summed in double, each rounding covered at the end.
std::uint64_t row_norm_bits(const BigInteger* row, int n) {
  double mantissas[MAX_DIM];
  std::int64_t exponents[MAX_DIM];
  std::int64_t largest = 0;
  bool any = false;
  for (int j = 0; j < n; ++j) {
    mantissas[j] = row[j].mantissa(exponents[j]);
    if (row[j].sign() != 0) {
      largest = any && largest > exponents[j] ? largest : exponents[j];
      any = true;
    }
  }
  if (!any) {
    return 0;
  }
  double sum = 0.0;
  for (int j = 0; j < n; ++j) {
    if (row[j].sign() == 0) {
      continue;
    }
    const double upper = mantissas[j] + 0x1p-52;
    const std::int64_t scale = 2 * (exponents[j] - largest);
    sum += scale < -1000 ? 0x1p-1000 : scaled_by_two(upper * upper, scale);
  }
  sum *= 1.0 + 0x1p-40;
  // sum < 2^k, so ||row|| < 2^(largest + ceil(k / 2)); sum >= 1/4, so
  // k >= -1.
  const auto k = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(sum) >> 52) - 1022;
  const std::int64_t bits = largest + (k + 1) / 2;
  return bits > 0 ? static_cast<std::uint64_t>(bits) : 0;
}

// A buffer of its own of `count` trivially copyable values, zeroed, for as
// many primes as a bound asks.
template <typename T>
class Buffer {
 public:
  explicit Buffer(std::size_t count)
      : values_(static_cast<T*>(allocate_zeroed(count, sizeof(T)))) {}
  Buffer(const Buffer&) = delete;
  Buffer& operator=(const Buffer&) = delete;
  ~Buffer() { std::free(values_); }
  T& operator[](std::size_t k) { return values_[k]; }

 private:
  T* values_;
};

// Big integers of their own, as many as asked.
class BigIntegers {
 public:
  explicit BigIntegers(std::size_t count)
      : count_(count), values_(static_cast<BigInteger*>(allocate(count * sizeof(BigInteger)))) {
    for (std::size_t k = 0; k < count_; ++k) {
      ::new (values_ + k) BigInteger();
    }
  }
  BigIntegers(const BigIntegers&) = delete;
  BigIntegers& operator=(const BigIntegers&) = delete;
  ~BigIntegers() {
    for (std::size_t k = 0; k < count_; ++k) {
      values_[k].~BigInteger();
    }
    std::free(values_);
  }
  BigInteger& operator[](std::size_t k) { return values_[k]; }

 private:
  std::size_t count_;
  BigInteger* values_;
};

}  // namespace

ExactNumber exact_float(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFU;
  const std::uint32_t fraction = bits & 0x7FFFFFU;
  ExactNumber number;
  number.text.negative = (bits >> 31) != 0;
  number.small = biased == 0 ? fraction : fraction | 0x800000U;
  number.text.two_power = biased == 0 ? -149 : static_cast<std::int64_t>(biased) - 150;
  return number;
}

bool ExactInverse::build_integer_matrix(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int& element) {
  const int n = n_;
  // Every element normalized, and the least powers that make each row
  // whole: the smallest of its elements' powers, of either sign.
  Normalized forms[MAX_DIM][MAX_DIM];
  bool nonzero[MAX_DIM][MAX_DIM] = {};
  std::int64_t row_twos[MAX_DIM] = {};
  std::int64_t row_fives[MAX_DIM] = {};
  for (int i = 0; i < n; ++i) {
    bool any = false;
    for (int j = 0; j < n; ++j) {
      // A zero is 0 whatever its exponent.
      const ExactNumber& number = a[i][j];
      nonzero[i][j] = normalize(number, forms[i][j]);
      if (!nonzero[i][j]) {
        continue;
      }
      const std::int64_t exponent = leading_exponent(number);
      if (exponent > kPowerLimit || exponent < -kPowerLimit) {
        element = i * n + j;
        return false;
      }
      const Normalized& form = forms[i][j];
      row_twos[i] = any && row_twos[i] < form.two ? row_twos[i] : form.two;
      row_fives[i] = any && row_fives[i] < form.five ? row_fives[i] : form.five;
      any = true;
    }
  }
  element = -1;
  std::uint64_t bound_bits = 0;
  for (int i = 0; i < n; ++i) {
    std::uint64_t row_bits = 0;
    for (int j = 0; j < n; ++j) {
      if (nonzero[i][j]) {
        const Normalized& form = forms[i][j];
        const std::uint64_t bits =
            estimated_bits(mantissa_bits(form), form.two - row_twos[i], form.five - row_fives[i]);
        row_bits = bits > row_bits ? bits : row_bits;
      }
    }
    bound_bits += row_bits + half_log_bits(n);
  }
  // The bound from the largest element of each row is above Hadamard's,
  // which sets the primes used, by a few primes at most.
  primes_estimated_ = primes_for(bound_bits + 1);
  powers_estimate_ = 0.0;
  for (int i = 0; i < n; ++i) {
    // A row's scale is a power of 5 and one of 2, above or below the line,
    // made twice: for the integer matrix, and as the check reads the row
    // again.
    if (row_fives[i] != 0) {
      const auto twos = static_cast<double>(row_twos[i] < 0 ? -row_twos[i] : row_twos[i]);
      const auto fives = static_cast<double>(row_fives[i] < 0 ? -row_fives[i] : row_fives[i]);
      powers_estimate_ += 2 * BigInteger::costs().power(twos + kLog2Of5 * fives);
    }
  }
  estimate_ = estimated_instructions(n, primes_estimated_, fractions_) + powers_estimate_;
  if (estimate_ > kWorkBudget) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    // r_i = 2^-row_two 5^-row_five.
    BigInteger& up = scale_numerator_[i];
    BigInteger& down = scale_denominator_[i];
    scale_twos_[i] = row_twos[i];
    scale_fives_[i] = row_fives[i];
    scale_up_[i] = row_twos[i] < 0 || row_fives[i] < 0;
    scale_down_[i] = row_twos[i] > 0 || row_fives[i] > 0;
    up.set(1);
    down.set(1);
    (row_twos[i] < 0 ? up : down)
        .multiply_by_power_of_two(
            static_cast<std::uint64_t>(row_twos[i] < 0 ? -row_twos[i] : row_twos[i]));
    (row_fives[i] < 0 ? up : down)
        .multiply_by_power_of_five(
            static_cast<std::uint64_t>(row_fives[i] < 0 ? -row_fives[i] : row_fives[i]));
    for (int j = 0; j < n; ++j) {
      const Normalized& form = forms[i][j];
      const std::int64_t two = form.two - row_twos[i];
      const std::int64_t five = form.five - row_fives[i];
      std::int64_t small = 0;
      fits_[i][j] = !nonzero[i][j] || fits_in_64_bits(form, two, five, small);
      if (fits_[i][j]) {
        small_[i][j] = small;
        m_[i][j].set(small);
        continue;
      }
      BigInteger& entry = m_[i][j];
      set_mantissa(form, entry);
      entry.multiply_by_power_of_two(static_cast<std::uint64_t>(two));
      entry.multiply_by_power_of_five(static_cast<std::uint64_t>(five));
      if (form.negative) {
        entry.negate();
      }
    }
  }
  return true;
}

double ExactInverse::estimated_instructions(int n, std::uint64_t primes, bool fractions) {
  // As measured for each library (BigInteger::costs; callgrind, whole runs
  // of 20 x 20 with 4 to 325 primes): reading and writing, a value; the
  // residues and an elimination of n^3 steps a prime; reconstruction, p a
  // value a prime. Fractions add a product and a remainder for their
  // column's shared gcd, a decimal text and a check term a value, for
  // numbers of b = 31 p bits.
  const BigInteger::Costs& costs = BigInteger::costs();
  const auto p = static_cast<double>(primes);
  const double size = static_cast<double>(n);
  const double values = size * size + 1;
  double instructions = costs.per_run + costs.per_value * size * size +
                        costs.per_step * p * size * size * size + costs.per_pair * p * p * values;
  if (fractions) {
    const double bits = 31 * p;
    instructions += values * (costs.fraction_constant + costs.fraction_linear * bits +
                              costs.fraction_square * bits * bits);
  }
  return instructions;
}

double ExactInverse::estimated_long_element_instructions() const {
  // Beyond what the estimate above counts: elements longer than it
  // assumes, a thousandths value beyond 64 bits, or a fraction beyond the
  // 31 bits a prime of the reconstruction, as a row's scale makes them.
  // Each element's size follows from its numerator's and denominator's
  // before the quotient or the lowest terms, which only shorten it.
  const BigInteger::Costs& costs = BigInteger::costs();
  const double assumed = fractions_ ? 31.0 * static_cast<double>(primes_used_) : 64.0;
  // The check's products of a fraction's long numerator weigh half those
  // of a thousandths value, as measured.
  const double products = fractions_ ? n_ / 2.0 : n_;
  const auto beyond = [&](double bits) {
    return bits > assumed
               ? costs.long_element(bits, products) - costs.long_element(assumed, products)
               : 0.0;
  };
  const auto determinant_bits = static_cast<double>(determinant_.bit_length());
  double instructions = 0.0;
  for (int j = 0; j < n_; ++j) {
    const double up = scale_up_[j] ? static_cast<double>(scale_numerator_[j].bit_length()) : 0.0;
    const double down =
        determinant_bits +
        (scale_down_[j] ? static_cast<double>(scale_denominator_[j].bit_length()) : 0.0);
    for (int i = 0; i < n_; ++i) {
      const double numerator = static_cast<double>(adjugate_[i][j].bit_length()) + up;
      // Thousandths: the quotient times 1000, of 10 bits more.
      instructions += beyond(fractions_ ? numerator : std::max(numerator + 10 - down, 1.0));
    }
    if (fractions_) {
      instructions += beyond(down);  // a column's denominator, written once
    }
  }
  return instructions;
}

ExactInverse::Outcome ExactInverse::compute(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int n,
                                            int& element) {
  n_ = n;
  if (!build_integer_matrix(a, element)) {
    return element >= 0 ? Outcome::kExponent : Outcome::kTooLong;
  }
  // Hadamard: |det M| is at most the product of the rows' 2-norms; so is
  // every cofactor, whose rows are shorter, or zero where a row of M is.
  std::uint64_t bound_bits = 0;
  for (int i = 0; i < n; ++i) {
    bound_bits += row_norm_bits(m_[i], n);
  }
  const Outcome outcome = combine_residues(bound_bits);
  if (outcome != Outcome::kInvertible) {
    return outcome;
  }
  // What the elements printed take, which their sizes tell only now, and
  // the primes that Hadamard's bound asked.
  estimate_ = estimated_instructions(n, primes_used_, fractions_) + powers_estimate_ +
              estimated_long_element_instructions();
  return estimate_ > kWorkBudget ? Outcome::kTooLong : outcome;
}

ExactInverse::Outcome ExactInverse::combine_residues(std::uint64_t bound_bits) {
  const int n = n_;
  // Values in (-2^bound_bits, 2^bound_bits) are told apart modulo a product
  // above 2^(bound_bits + 1).
  const std::uint64_t needed = primes_for(bound_bits + 1);
  primes_used_ = needed;
  if (needed > kPrimeCount) {
    return Outcome::kTooLong;  // beyond any budget
  }
  const std::size_t values = static_cast<std::size_t>(n) * static_cast<std::size_t>(n) + 1;
  // The primes whose eliminations found det M not 0 there, and each value's
  // residue modulo each: value v's modulo prime k at v * needed + k, the
  // adjugate's in row order, the determinant's last.
  Buffer<std::uint32_t> primes(needed);
  Buffer<std::uint32_t> residues(values * needed);
  std::uint64_t good = 0;
  std::uint64_t dividing = 0;  // primes that divide det M
  // The long elements of M modulo a pair of the table's primes, taken once
  // for both.
  std::uint64_t pair_residues[MAX_DIM][MAX_DIM];
  for (std::size_t t = 0; good < needed; ++t) {
    if (t == kPrimeCount) {
      return Outcome::kTooLong;  // beyond any budget
    }
    const std::uint32_t prime = kPrimes[t];
    if (t % 2 == 0) {
      const std::uint64_t pair = std::uint64_t{prime} * (t + 1 < kPrimeCount ? kPrimes[t + 1] : 1U);
      for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
          pair_residues[i][j] = fits_[i][j] ? 0 : m_[i][j].residue(pair);
        }
      }
    }
    ResidueSquare square;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        square[i][j] =
            fits_[i][j]
                ? static_cast<std::uint32_t>((small_[i][j] % static_cast<std::int64_t>(prime) +
                                              static_cast<std::int64_t>(prime)) %
                                             static_cast<std::int64_t>(prime))
                : static_cast<std::uint32_t>(pair_residues[i][j] % prime);
      }
    }
    const std::uint32_t determinant = invert_matrix_modulo(square, n, prime);
    if (determinant == 0) {
      // As many primes as the bound needs divide det M: it is 0.
      if (++dividing == needed) {
        return Outcome::kSingular;
      }
      continue;
    }
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // adj M = det M * M^-1.
        const std::size_t value =
            static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j);
        residues[value * needed + good] =
            static_cast<std::uint32_t>(std::uint64_t{square[i][j]} * determinant % prime);
      }
    }
    residues[(values - 1) * needed + good] = determinant;
    primes[good++] = prime;
  }
  reconstruct(&primes[0], &residues[0], needed);
  return determinant_.sign() == 0 ? Outcome::kSingular : Outcome::kInvertible;
}

void ExactInverse::reconstruct(const std::uint32_t* primes, const std::uint32_t* residues,
                               std::uint64_t count) {
  const int n = n_;
  const std::size_t values = static_cast<std::size_t>(n) * static_cast<std::size_t>(n) + 1;
  // The Chinese remainder theorem as a sum, over pairs of primes, whose
  // products q_j fit in 64 bits: x = sum_j c_j (P / q_j) modulo P, with c_j
  // = (x mod q_j) (P / q_j)^-1 mod q_j, P the product of all. The last
  // "pair" is a prime alone where their count is odd.
  const std::size_t pairs = static_cast<std::size_t>((count + 1) / 2);
  Buffer<std::uint64_t> moduli(pairs);
  Buffer<std::uint64_t> weights(pairs);
  // p_2j^-1 modulo p_2j+1, which joins a pair's two residues.
  Buffer<std::uint64_t> joins(pairs);
  BigInteger modulus(1);
  modulus.reserve(count * 31 + 64);
  for (std::size_t j = 0; j < pairs; ++j) {
    const std::uint64_t first = primes[2 * j];
    const bool alone = 2 * j + 1 == count;
    const std::uint64_t second = alone ? 1 : primes[2 * j + 1];
    moduli[j] = first * second;
    joins[j] = alone ? 0
                     : reciprocal_modulo(static_cast<std::uint32_t>(first % second),
                                         static_cast<std::uint32_t>(second));
    modulus *= static_cast<std::uint32_t>(first);
    if (!alone) {
      modulus *= static_cast<std::uint32_t>(second);
    }
  }
  BigIntegers cofactors(pairs);
  for (std::size_t j = 0; j < pairs; ++j) {
    cofactors[j] = modulus;
    cofactors[j].divide_exactly(moduli[j]);
    weights[j] = reciprocal_modulo(cofactors[j].residue(moduli[j]), moduli[j]);
  }
  BigInteger half;
  BigInteger remainder;
  BigInteger::divide_floor(modulus, BigInteger(2), half, remainder);
  BigInteger sum;
  sum.reserve(count * 31 + 128);
  const auto value_of = [&](std::size_t value, BigInteger& x) {
    const std::uint32_t* r = &residues[value * count];
    sum.set(0);
    for (std::size_t j = 0; j < pairs; ++j) {
      std::uint64_t residue = r[2 * j];
      if (2 * j + 1 < count) {
        // x mod p_2j p_2j+1 from x mod each.
        const std::uint64_t first = primes[2 * j];
        const std::uint64_t second = primes[2 * j + 1];
        const std::uint64_t step =
            (r[2 * j + 1] + second - residue % second) % second * joins[j] % second;
        residue += first * step;
      }
      sum.add_product(cofactors[j], multiply_modulo(residue, weights[j], moduli[j]));
    }
    // From [0, P) to the symmetric range, where the value lies.
    BigInteger::remainder(sum, modulus, x);
    if (half < x) {
      x -= modulus;
    }
  };
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      value_of(
          static_cast<std::size_t>(i) * static_cast<std::size_t>(n) + static_cast<std::size_t>(j),
          adjugate_[i][j]);
    }
  }
  value_of(values - 1, determinant_);
}

void ExactInverse::column(int j, BigInteger& factor, BigInteger& denominator) const {
  factor.set(determinant_.sign() < 0 ? -1 : 1);
  if (scale_up_[j]) {
    factor *= scale_numerator_[j];
  }
  denominator = determinant_;
  if (scale_down_[j]) {
    denominator *= scale_denominator_[j];
  }
  if (denominator.sign() < 0) {
    denominator.negate();
  }
}

void ExactInverse::element(int i, int j, BigInteger& numerator, BigInteger& denominator) const {
  column(j, numerator, denominator);
  numerator *= adjugate_[i][j];
}

namespace {

// Cancels what p and q share of `prime` (2 or 5), up to `most` of it from
// `reduced`, the side that gains prime^most; returns what is left of most
// to multiply by.
std::uint64_t cancel_prime(BigInteger& reduced, std::uint32_t prime, std::uint64_t most) {
  std::uint64_t cancelled = 0;
  while (cancelled < most && reduced.residue(prime) == 0) {
    reduced.divide_exactly(std::uint64_t{prime});
    ++cancelled;
  }
  return most - cancelled;
}

// Brings p / q, in lowest terms, times 2^-twos 5^-fives to lowest terms:
// the factor's powers cancel only against the other side's.
void scale_lowest(BigInteger& p, BigInteger& q, std::int64_t twos, std::int64_t fives) {
  const auto magnitude = [](std::int64_t power) {
    return static_cast<std::uint64_t>(power < 0 ? -power : power);
  };
  // A negative power multiplies p, and cancels against q; a positive one
  // multiplies q, and cancels against p.
  BigInteger& two_gains = twos < 0 ? p : q;
  const std::uint64_t two_left = cancel_prime(twos < 0 ? q : p, 2, magnitude(twos));
  two_gains.multiply_by_power_of_two(two_left);
  BigInteger& five_gains = fives < 0 ? p : q;
  const std::uint64_t five_left = cancel_prime(fives < 0 ? q : p, 5, magnitude(fives));
  five_gains.multiply_by_power_of_five(five_left);
}

}  // namespace

void ExactInverse::lowest_terms(BigInteger (&numerators)[MAX_DIM][MAX_DIM],
                                BigInteger (&denominators)[MAX_DIM][MAX_DIM]) const {
  // adj_ij / |det| first, all sharing one long gcd: gcd(adj_ij, |det|)
  // divides G = gcd(|det|, prod adj_ij mod |det|), so each needs a gcd
  // with G alone, which is short where G is, and none where G is 1.
  BigInteger det = determinant_;
  if (det.sign() < 0) {
    det.negate();
  }
  BigInteger product(1);
  BigInteger reduced;
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) {
      if (adjugate_[i][j].sign() != 0) {
        product *= adjugate_[i][j];
        BigInteger::remainder(product, det, reduced);
        std::swap(product, reduced);
      }
    }
  }
  const BigInteger one(1);
  const BigInteger common = BigInteger::gcd(det, product);
  for (int i = 0; i < n_; ++i) {
    for (int j = 0; j < n_; ++j) {
      BigInteger& p = numerators[i][j];
      BigInteger& q = denominators[i][j];
      if (adjugate_[i][j].sign() == 0) {
        p.set(0);
        q.set(1);
        continue;
      }
      p = adjugate_[i][j];
      q = det;
      if (determinant_.sign() < 0) {
        p.negate();
      }
      if (!(common == one)) {
        // adj_ij modulo G first: not every library's gcd shortens the longer.
        BigInteger::remainder(adjugate_[i][j], common, reduced);
        const BigInteger divisor = BigInteger::gcd(common, reduced);
        p.divide_exactly(divisor);
        q.divide_exactly(divisor);
      }
      // Column j's scale r_j, a power of 2 and 5: p and q share no more.
      scale_lowest(p, q, scale_twos_[j], scale_fives_[j]);
    }
  }
}

void exact_row(const ExactNumber* numbers, int n, BigInteger* numerators, BigInteger& denominator) {
  std::int64_t least_two = 0;
  std::int64_t least_five = 0;
  for (int k = 0; k < n; ++k) {
    // A zero's powers, such as the float 0's 2^-149, scale nothing.
    const ExactNumber& number = numbers[k];
    if (!is_zero(number)) {
      least_two = std::min(least_two, number.text.two_power);
      least_five = std::min(least_five, number.text.five_power);
    }
  }
  denominator.set(1);
  denominator.multiply_by_power_of_two(static_cast<std::uint64_t>(-least_two));
  denominator.multiply_by_power_of_five(static_cast<std::uint64_t>(-least_five));
  for (int k = 0; k < n; ++k) {
    const ExactNumber& number = numbers[k];
    BigInteger& numerator = numerators[k];
    if (number.text.digits.empty()) {
      set_unsigned(numerator, number.small);
    } else {
      numerator.set_digits(number.text.digits, number.text.base);
    }
    if (numerator.sign() == 0) {
      continue;
    }
    numerator.multiply_by_power_of_two(
        static_cast<std::uint64_t>(number.text.two_power - least_two));
    numerator.multiply_by_power_of_five(
        static_cast<std::uint64_t>(number.text.five_power - least_five));
    if (number.text.negative) {
      numerator.negate();
    }
  }
}

void round_quotient(const BigInteger& numerator, const BigInteger& denominator, BigInteger& rounded,
                    BigInteger& remainder) {
  BigInteger::divide_floor(numerator, denominator, rounded, remainder);
  remainder *= 2U;
  const int order = compare(remainder, denominator);
  if (order > 0 || (order == 0 && rounded.is_odd())) {
    rounded += 1U;
  }
}

BigInteger round_quotient(const BigInteger& numerator, const BigInteger& denominator) {
  BigInteger rounded;
  BigInteger remainder;
  round_quotient(numerator, denominator, rounded, remainder);
  return rounded;
}

double approximate_quotient(const BigInteger& numerator, const BigInteger& denominator) {
  if (numerator.sign() == 0) {
    return 0.0;
  }
  // Each mantissa off by a relative 2^-52, the quotient's rounding by
  // 2^-53: within 2^-50 in all.
  std::int64_t numerator_exponent = 0;
  std::int64_t denominator_exponent = 0;
  const double numerator_mantissa = numerator.mantissa(numerator_exponent);
  const double denominator_mantissa = denominator.mantissa(denominator_exponent);
  const double magnitude = scaled_by_two(numerator_mantissa / denominator_mantissa,
                                         numerator_exponent - denominator_exponent);
  return numerator.sign() < 0 ? -magnitude : magnitude;
}

bool exceeds_in_magnitude(const BigInteger& p, const BigInteger& q, const BigInteger& r,
                          const BigInteger& s) {
  BigInteger left(0);
  left.add_product(p, s);
  BigInteger right(0);
  right.add_product(r, q);
  if (left.sign() < 0) {
    left.negate();
  }
  if (right.sign() < 0) {
    right.negate();
  }
  return right < left;
}
