// Arithmetic modulo primes below 2^31: reciprocals, and a matrix inverted modulo a prime.
#include "modular_arithmetic.h"

#include <utility>

namespace {

__extension__ using Int128 = __int128;

std::uint32_t multiply_modulo(std::uint32_t a, std::uint32_t b, std::uint32_t p) {
  return static_cast<std::uint32_t>(std::uint64_t{a} * b % p);
}

// The reciprocal of `a` modulo `m`, coprime to it: extended Euclid on
// (m, a), which keeps r = s a (mod m) for each remainder r, in a signed
// type `Wide` twice as wide as `Unsigned`.
template <typename Wide, typename Unsigned>
Unsigned reciprocal_by_euclid(Unsigned a, Unsigned m) {
  Wide r0 = m;
  Wide r1 = a % m;
  Wide s0 = 0;
  Wide s1 = 1;
  while (r1 != 0) {
    const Wide quotient = r0 / r1;
    const Wide r2 = r0 - quotient * r1;
    const Wide s2 = s0 - quotient * s1;
    r0 = r1;
    r1 = r2;
    s0 = s1;
    s1 = s2;
  }
  return static_cast<Unsigned>(s0 < 0 ? s0 + m : s0);
}

}  // namespace

std::uint32_t reciprocal_modulo(std::uint32_t a, std::uint32_t p) {
  return reciprocal_by_euclid<std::int64_t>(a, p);
}

std::uint64_t reciprocal_modulo(std::uint64_t a, std::uint64_t m) {
  return reciprocal_by_euclid<Int128>(a, m);
}

std::uint64_t multiply_modulo(std::uint64_t a, std::uint64_t b, std::uint64_t m) {
  __extension__ using Uint128 = unsigned __int128;
  return static_cast<std::uint64_t>(static_cast<Uint128>(a) * b % m);
}

std::uint32_t invert_matrix_modulo(ResidueSquare& m, int n, std::uint32_t p) {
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
    const std::uint32_t reciprocal = reciprocal_modulo(pivot, p);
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
