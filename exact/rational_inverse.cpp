#include "rational_inverse.h"

#include <bit>
#include <cstring>

#include "modular_arithmetic.h"

namespace {

// Beyond these the powers alone would be too long to compute with.
constexpr std::int64_t kPowerLimit = std::int64_t{1} << 20;
// The work allowed: word operations of the eliminations and of combining
// the residues, as estimated below; about 0.1 s here at n = 20.
constexpr double kWorkBudget = 6e7;
// Every prime used exceeds 2^kPrimeBits.
constexpr std::uint64_t kPrimeBits = 30;

// An upper bound of the bits of |m| 2^two 5^five, m of `digit_bits` bits.
std::uint64_t estimated_bits(std::uint64_t digit_bits, std::int64_t two, std::int64_t five) {
  // log2(5) < 2.3220 < 2378 / 1024.
  return digit_bits + static_cast<std::uint64_t>(two) +
         static_cast<std::uint64_t>(five) * 2378 / 1024 + 1;
}

std::uint64_t digit_bits(const ExactNumber& number) {
  if (number.digits.empty()) {
    return static_cast<std::uint64_t>(std::bit_width(number.small));
  }
  // log2(10) < 3.3220 < 3402 / 1024.
  const std::uint64_t count = number.digits.size();
  return number.base == 16 ? 4 * count : count * 3402 / 1024 + 1;
}

bool is_zero(const ExactNumber& number) {
  return number.digits.empty() ? number.small == 0
                               : number.digits.find_first_not_of('0') == std::string_view::npos;
}

// The bits that sqrt(n), the Hadamard bound's factor of a row, may add.
std::uint64_t half_log_bits(int n) {
  return (static_cast<std::uint64_t>(std::bit_width(static_cast<unsigned>(n))) + 1) / 2;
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

}  // namespace

ExactNumber exact_float(float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const std::uint32_t biased = (bits >> 23) & 0xFFU;
  const std::uint32_t fraction = bits & 0x7FFFFFU;
  ExactNumber number;
  number.negative = (bits >> 31) != 0;
  number.small = biased == 0 ? fraction : fraction | 0x800000U;
  number.two_power = biased == 0 ? -149 : static_cast<std::int64_t>(biased) - 150;
  return number;
}

bool ExactInverse::build_integer_matrix(const ExactNumber (&a)[MAX_DIM][MAX_DIM]) {
  const int n = n_;
  // The powers that make each row whole, and an estimate of the work.
  std::int64_t row_twos[MAX_DIM] = {};
  std::int64_t row_fives[MAX_DIM] = {};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      const ExactNumber& number = a[i][j];
      if (is_zero(number)) {
        continue;
      }
      if (number.two_power > kPowerLimit || number.two_power < -kPowerLimit ||
          number.five_power > kPowerLimit || number.five_power < -kPowerLimit) {
        return false;
      }
      row_twos[i] = -number.two_power > row_twos[i] ? -number.two_power : row_twos[i];
      row_fives[i] = -number.five_power > row_fives[i] ? -number.five_power : row_fives[i];
    }
  }
  std::uint64_t bound_bits = 0;
  for (int i = 0; i < n; ++i) {
    std::uint64_t row_bits = 0;
    for (int j = 0; j < n; ++j) {
      const ExactNumber& number = a[i][j];
      if (!is_zero(number)) {
        const std::uint64_t bits = estimated_bits(
            digit_bits(number), number.two_power + row_twos[i], number.five_power + row_fives[i]);
        row_bits = bits > row_bits ? bits : row_bits;
      }
    }
    bound_bits += row_bits + half_log_bits(n);
  }
  const auto primes = static_cast<double>(bound_bits / kPrimeBits + 2);
  const double size = static_cast<double>(n);
  // Per prime an elimination of n^3 steps; per prime and value a residue
  // and a product as long as the modulus so far.
  if (primes * size * size * size + primes * primes * (size * size + 1) > kWorkBudget) {
    return false;
  }
  for (int i = 0; i < n; ++i) {
    row_scale_[i].set(1);
    row_scale_[i].multiply_by_power_of_two(static_cast<std::uint64_t>(row_twos[i]));
    row_scale_[i].multiply_by_power_of_five(static_cast<std::uint64_t>(row_fives[i]));
    for (int j = 0; j < n; ++j) {
      const ExactNumber& number = a[i][j];
      BigInteger& entry = m_[i][j];
      if (is_zero(number)) {
        entry.set(0);
        continue;
      }
      if (number.digits.empty()) {
        // In two halves: a BigInteger is set from a signed 64-bit value.
        entry.set(static_cast<std::int64_t>(number.small >> 32));
        entry.multiply_by_power_of_two(32);
        entry += BigInteger(static_cast<std::int64_t>(number.small & 0xFFFFFFFFU));
      } else {
        entry.set_digits(number.digits, number.base);
      }
      entry.multiply_by_power_of_two(static_cast<std::uint64_t>(number.two_power + row_twos[i]));
      entry.multiply_by_power_of_five(static_cast<std::uint64_t>(number.five_power + row_fives[i]));
      if (number.negative) {
        entry.negate();
      }
    }
  }
  return true;
}

ExactInverse::Outcome ExactInverse::compute(const ExactNumber (&a)[MAX_DIM][MAX_DIM], int n) {
  n_ = n;
  if (!build_integer_matrix(a)) {
    return Outcome::kDeclined;
  }
  // Hadamard: |det M| is at most the product of the rows' 2-norms, each
  // below sqrt(n) 2^b for b the bits of its largest element; so is every
  // cofactor, whose rows are shorter, or zero where a row of M is.
  std::uint64_t bound_bits = 0;
  for (int i = 0; i < n; ++i) {
    std::uint64_t row_bits = 0;
    for (int j = 0; j < n; ++j) {
      const std::uint64_t bits = m_[i][j].bit_length();
      row_bits = bits > row_bits ? bits : row_bits;
    }
    bound_bits += row_bits + half_log_bits(n);
  }
  return combine_residues(bound_bits);
}

ExactInverse::Outcome ExactInverse::combine_residues(std::uint64_t bound_bits) {
  const int n = n_;
  // Values in (-2^bound_bits, 2^bound_bits) are told apart modulo a product
  // above 2^(bound_bits + 1).
  const std::uint64_t primes_needed = (bound_bits + 1) / kPrimeBits + 1;
  BigInteger modulus(1);
  determinant_.set(0);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      adjugate_[i][j].set(0);
    }
  }
  std::uint64_t good = 0;
  std::uint64_t dividing = 0;  // primes that divide det M
  std::uint32_t prime = std::uint32_t{1} << 31;
  while (good < primes_needed) {
    prime = prime_below(prime);
    ResidueSquare residues;
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        residues[i][j] = m_[i][j].residue(prime);
      }
    }
    const std::uint32_t determinant = invert_modulo(residues, n, prime);
    if (determinant == 0) {
      // As many primes as the bound needs divide det M: it is 0.
      if (++dividing == primes_needed) {
        return Outcome::kSingular;
      }
      continue;
    }
    // Garner's step: x + modulus t is the value modulo modulus * prime.
    const std::uint32_t modulus_inverse = inverse_modulo(modulus.residue(prime), prime);
    const auto combine = [&](BigInteger& value, std::uint32_t residue) {
      const std::uint32_t now = value.residue(prime);
      const std::uint64_t difference = (residue + std::uint64_t{prime} - now) % prime;
      value.add_product(modulus, static_cast<std::uint32_t>(difference * modulus_inverse % prime));
    };
    combine(determinant_, determinant);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) {
        // adj M = det M * M^-1.
        combine(adjugate_[i][j],
                static_cast<std::uint32_t>(std::uint64_t{residues[i][j]} * determinant % prime));
      }
    }
    modulus *= prime;
    ++good;
  }
  // From [0, modulus) to the symmetric range, where the values lie.
  BigInteger half;
  BigInteger remainder;
  BigInteger::divide_floor(modulus, BigInteger(2), half, remainder);
  const auto symmetric = [&](BigInteger& value) {
    if (half < value) {
      value -= modulus;
    }
  };
  symmetric(determinant_);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      symmetric(adjugate_[i][j]);
    }
  }
  return determinant_.sign() == 0 ? Outcome::kSingular : Outcome::kInvertible;
}

void ExactInverse::element(int i, int j, BigInteger& numerator, BigInteger& denominator) const {
  numerator = adjugate_[i][j];
  numerator *= row_scale_[j];
  denominator = determinant_;
  if (denominator.sign() < 0) {
    numerator.negate();
    denominator.negate();
  }
}

BigInteger ExactInverse::product_in_thousandths(const BigInteger (&y)[MAX_DIM][MAX_DIM], int i,
                                                int j, bool& negative) const {
  // 1000 (A Y)_ij = sum_k (m_ik / r_i) y_kj.
  BigInteger sum(0);
  for (int k = 0; k < n_; ++k) {
    sum.add_product(m_[i][k], y[k][j]);
  }
  negative = sum.sign() < 0;
  return round_quotient(sum, row_scale_[i]);
}

void ExactInverse::product_with_inverse(int i, int j, BigInteger& numerator,
                                        BigInteger& denominator) const {
  // (A A^-1)_ij = sum_k (m_ik / r_i) adj_kj r_j / det.
  numerator.set(0);
  for (int k = 0; k < n_; ++k) {
    numerator.add_product(m_[i][k], adjugate_[k][j]);
  }
  numerator *= row_scale_[j];
  denominator = row_scale_[i];
  denominator *= determinant_;
  if (denominator.sign() < 0) {
    numerator.negate();
    denominator.negate();
  }
}

BigInteger round_quotient(const BigInteger& numerator, const BigInteger& denominator) {
  BigInteger quotient;
  BigInteger remainder;
  BigInteger::divide_floor(numerator, denominator, quotient, remainder);
  remainder *= 2U;
  const int order = compare(remainder, denominator);
  if (order > 0 || (order == 0 && quotient.is_odd())) {
    quotient += BigInteger(1);
  }
  return quotient;
}

double approximate_quotient(const BigInteger& numerator, const BigInteger& denominator) {
  if (numerator.sign() == 0) {
    return 0.0;
  }
  // A quotient of at least 64 bits, truncated, then its top 64 bits,
  // truncated, then rounded to double: off by a relative 2^-52 at most.
  const auto numerator_bits = static_cast<std::int64_t>(numerator.bit_length());
  const auto denominator_bits = static_cast<std::int64_t>(denominator.bit_length());
  const std::int64_t shift =
      denominator_bits - numerator_bits + 65 > 0 ? denominator_bits - numerator_bits + 65 : 0;
  BigInteger scaled = numerator;
  if (scaled.sign() < 0) {
    scaled.negate();
  }
  scaled.multiply_by_power_of_two(static_cast<std::uint64_t>(shift));
  BigInteger quotient;
  BigInteger remainder;
  BigInteger::divide_floor(scaled, denominator, quotient, remainder);
  std::int64_t top_shift = 0;
  const std::uint64_t top = quotient.top_bits(top_shift);
  const double magnitude = scaled_by_two(static_cast<double>(top), top_shift - shift);
  return numerator.sign() < 0 ? -magnitude : magnitude;
}
