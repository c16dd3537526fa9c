#include "modular_arithmetic.h"

#include <utility>

namespace {

std::uint32_t multiply_modulo(std::uint32_t a, std::uint32_t b, std::uint32_t p) {
  return static_cast<std::uint32_t>(std::uint64_t{a} * b % p);
}

std::uint32_t power_modulo(std::uint32_t base, std::uint32_t exponent, std::uint32_t p) {
  std::uint32_t result = 1 % p;
  for (; exponent != 0; exponent >>= 1) {
    if ((exponent & 1U) != 0) {
      result = multiply_modulo(result, base, p);
    }
    base = multiply_modulo(base, base, p);
  }
  return result;
}

// Whether `candidate`, odd and above the base, passes the strong test to `base`.
bool strong_probable_prime(std::uint32_t candidate, std::uint32_t base) {
  std::uint32_t odd = candidate - 1;
  int twos = 0;
  for (; odd % 2 == 0; odd /= 2) {
    ++twos;
  }
  std::uint32_t x = power_modulo(base, odd, candidate);
  if (x == 1 || x == candidate - 1) {
    return true;
  }
  for (int k = 1; k < twos; ++k) {
    x = multiply_modulo(x, x, candidate);
    if (x == candidate - 1) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool is_prime(std::uint32_t candidate) {
  if (candidate < 2) {
    return false;
  }
  for (const std::uint32_t small : {2U, 3U, 5U, 7U, 11U, 13U, 61U}) {
    if (candidate % small == 0) {
      return candidate == small;
    }
  }
  return strong_probable_prime(candidate, 2) && strong_probable_prime(candidate, 7) &&
         strong_probable_prime(candidate, 61);
}

std::uint32_t prime_below(std::uint32_t bound) {
  std::uint32_t candidate = bound - 1;
  while (!is_prime(candidate)) {
    --candidate;
  }
  return candidate;
}

std::uint32_t inverse_modulo(std::uint32_t a, std::uint32_t p) {
  // Extended Euclid on (p, a): keeps r = s a (mod p) for each remainder r.
  std::int64_t r0 = p;
  std::int64_t r1 = a % p;
  std::int64_t s0 = 0;
  std::int64_t s1 = 1;
  while (r1 != 0) {
    const std::int64_t quotient = r0 / r1;
    const std::int64_t r2 = r0 - quotient * r1;
    const std::int64_t s2 = s0 - quotient * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  return static_cast<std::uint32_t>(s0 < 0 ? s0 + p : s0);
}

std::uint32_t invert_modulo(ResidueSquare& m, int n, std::uint32_t p) {
  int exchanged_with[MAX_DIM] = {};
  std::uint32_t determinant = 1;
  for (int k = 0; k < n; ++k) {
    // Find a nonzero pivot; any will do, the arithmetic is exact.
    int pivot_row = k;
    while (pivot_row < n && m[pivot_row][k] == 0) {
      ++pivot_row;
    }
    if (pivot_row == n) {
      return 0;
    }
    // Exchange the rows; the columns are put back in order at the end.
    exchanged_with[k] = pivot_row;
    if (pivot_row != k) {
      std::swap(m[k], m[pivot_row]);
      determinant = p - determinant;
    }
    const std::uint32_t pivot = m[k][k];
    determinant = multiply_modulo(determinant, pivot, p);
    // Divide the pivot row; column k keeps what turns the identity into
    // the inverse.
    const std::uint32_t reciprocal = inverse_modulo(pivot, p);
    m[k][k] = 1;
    for (int j = 0; j < n; ++j) {
      m[k][j] = multiply_modulo(m[k][j], reciprocal, p);
    }
    // Eliminate column k from every other row.
    for (int i = 0; i < n; ++i) {
      const std::uint32_t factor = m[i][k];
      if (i == k || factor == 0) {
        continue;
      }
      const std::uint64_t negated = p - factor;
      m[i][k] = 0;
      for (int j = 0; j < n; ++j) {
        m[i][j] = static_cast<std::uint32_t>((m[i][j] + negated * m[k][j]) % p);
      }
    }
  }
  // Row exchanges of the matrix are column exchanges of its inverse.
  for (int k = n - 1; k >= 0; --k) {
    if (exchanged_with[k] != k) {
      for (int i = 0; i < n; ++i) {
        std::swap(m[i][k], m[i][exchanged_with[k]]);
      }
    }
  }
  return determinant;
}
