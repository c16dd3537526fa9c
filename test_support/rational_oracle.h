// Test helpers: the oracle of exact inverses over Boost's rationals.
#ifndef MATINV_TEST_SUPPORT_RATIONAL_ORACLE_H
#define MATINV_TEST_SUPPORT_RATIONAL_ORACLE_H

// The tests' oracle of exact inverses, by another road than the program's:
// each text's value parsed here into a rational of Boost.Multiprecision,
// and Gauss-Jordan elimination over those rationals, with no integer
// matrix, no primes and no reconstruction.

#include <boost/multiprecision/cpp_int.hpp>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

using OracleInteger = boost::multiprecision::cpp_int;
using Rational = boost::multiprecision::cpp_rational;
using RationalMatrix = std::vector<std::vector<Rational>>;

// Returns the value of a finite decimal or hexadecimal text as scanf's %f
// takes it: "-12.5e-3", "0x1.8p4", "7.".
inline Rational rational_of_text(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const bool hex = text.size() > 1 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex) {
    text.remove_prefix(2);
  }
  const int base = hex ? 16 : 10;
  OracleInteger mantissa = 0;
  long long scale = 0;  // the power of the base the digits are off by
  bool after_point = false;
  std::size_t k = 0;
  for (; k < text.size(); ++k) {
    const char c = text[k];
    if (c == '.') {
      after_point = true;
      continue;
    }
    int digit = -1;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    }
    if (digit < 0) {
      break;
    }
    mantissa = mantissa * base + digit;
    scale -= after_point ? 1 : 0;
  }
  long long exponent = 0;
  if (k < text.size()) {  // e or p, then a signed decimal exponent
    exponent = std::stoll(std::string(text.substr(k + 1)));
  }
  // hex: mantissa 16^scale 2^exponent; decimal: mantissa 10^(scale + exponent).
  const long long two = hex ? 4 * scale + exponent : 0;
  const long long ten = hex ? 0 : scale + exponent;
  Rational value(mantissa);
  const OracleInteger power_of_two = OracleInteger(1)
                                     << static_cast<unsigned>(two < 0 ? -two : two);
  const OracleInteger power_of_ten =
      boost::multiprecision::pow(OracleInteger(10), static_cast<unsigned>(ten < 0 ? -ten : ten));
  value *= two < 0 ? Rational(1, power_of_two) : Rational(power_of_two);
  value *= ten < 0 ? Rational(1, power_of_ten) : Rational(power_of_ten);
  return negative ? Rational(-value) : value;
}

// Returns the matrix of `texts`, n x n in row order.
inline RationalMatrix rational_matrix(const std::vector<std::string>& texts, std::size_t n) {
  RationalMatrix m(n, std::vector<Rational>(n));
  for (std::size_t k = 0; k < n * n; ++k) {
    m[k / n][k % n] = rational_of_text(texts[k]);
  }
  return m;
}

// Sets `inverse` to the exact inverse of `a` by Gauss-Jordan elimination
// over the rationals; returns false where `a` is singular.
inline bool oracle_inverse(RationalMatrix a, RationalMatrix& inverse) {
  const std::size_t n = a.size();
  inverse.assign(n, std::vector<Rational>(n));
  for (std::size_t i = 0; i < n; ++i) {
    inverse[i][i] = 1;
  }
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t pivot = k;
    while (pivot < n && a[pivot][k] == 0) {
      ++pivot;
    }
    if (pivot == n) {
      return false;
    }
    std::swap(a[k], a[pivot]);
    std::swap(inverse[k], inverse[pivot]);
    const Rational divisor = a[k][k];
    for (std::size_t j = 0; j < n; ++j) {
      a[k][j] /= divisor;
      inverse[k][j] /= divisor;
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (i == k || a[i][k] == 0) {
        continue;
      }
      const Rational factor = a[i][k];
      for (std::size_t j = 0; j < n; ++j) {
        a[i][j] -= factor * a[k][j];
        inverse[i][j] -= factor * inverse[k][j];
      }
    }
  }
  return true;
}

// Returns `value` rounded to thousandths, ties to even, as the digits of
// the count of thousandths ("-1250").
inline std::string oracle_thousandths(const Rational& value) {
  const Rational scaled = value * 1000;
  const OracleInteger numerator = boost::multiprecision::numerator(scaled);
  const OracleInteger denominator = boost::multiprecision::denominator(scaled);  // > 0
  OracleInteger quotient = numerator / denominator;
  OracleInteger remainder = numerator % denominator;
  if (remainder < 0) {
    quotient -= 1;
    remainder += denominator;
  }
  if (2 * remainder > denominator || (2 * remainder == denominator && (quotient & 1) != 0)) {
    quotient += 1;
  }
  return quotient.str();
}

#endif  // MATINV_TEST_SUPPORT_RATIONAL_ORACLE_H
