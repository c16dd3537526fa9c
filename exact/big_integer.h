// Big integers over GMP, or over Boost's cpp_int where GMP is missing: one interface.
#ifndef MATINV_EXACT_BIG_INTEGER_H
#define MATINV_EXACT_BIG_INTEGER_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

// A signed integer of any size: the few operations the exact inverse
// needs, over GMP's mpz functions, or over Boost.Multiprecision's cpp_int
// where GMP is missing (MinGW-w64). Both are exact, so both give the same
// results. Out of memory ends the program, as both libraries do.
class BigInteger {
 public:
  // Whether big integers can be had: over GMP, whether its library could
  // be loaded. No BigInteger may be made where they cannot.
  static bool available();

  BigInteger();
  explicit BigInteger(std::int64_t value);
  BigInteger(const BigInteger& other);
  BigInteger(BigInteger&& other) noexcept;
  BigInteger& operator=(const BigInteger& other);
  BigInteger& operator=(BigInteger&& other) noexcept;
  ~BigInteger();

  void set(std::int64_t value);
  // Makes room for a magnitude of `bits` bits, so that growing to it
  // reallocates nothing.
  void reserve(std::uint64_t bits);
  // Sets the value of `digits` ('0'-'9', 'a'-'f') in `base`, 10 or 16.
  void set_digits(std::string_view digits, int base);

  BigInteger& operator+=(const BigInteger& other);
  BigInteger& operator-=(const BigInteger& other);
  BigInteger& operator*=(const BigInteger& other);
  BigInteger& operator*=(std::uint32_t factor);
  BigInteger& operator+=(std::uint32_t term);
  // this += a * b.
  void add_product(const BigInteger& a, std::uint32_t b);
  void add_product(const BigInteger& a, std::uint64_t b);
  void add_product(const BigInteger& a, const BigInteger& b);
  void multiply_by_power_of_two(std::uint64_t power);
  void multiply_by_power_of_five(std::uint64_t power);
  void negate();

  // Sets `quotient` to floor(numerator / denominator) and `remainder` to
  // what is left, 0 <= remainder < denominator; denominator > 0.
  static void divide_floor(const BigInteger& numerator, const BigInteger& denominator,
                           BigInteger& quotient, BigInteger& remainder);
  // Divides by `divisor`, which divides this exactly and is not 0.
  void divide_exactly(const BigInteger& divisor);
  // Sets `remainder` to numerator modulo denominator, in [0, denominator).
  static void remainder(const BigInteger& numerator, const BigInteger& denominator,
                        BigInteger& remainder);
  static BigInteger gcd(const BigInteger& a, const BigInteger& b);

  // This modulo `modulus` (> 0), in [0, modulus).
  std::uint32_t residue(std::uint32_t modulus) const;
  std::uint64_t residue(std::uint64_t modulus) const;
  // Divides by `divisor`, which divides this exactly and is not 0.
  void divide_exactly(std::uint64_t divisor);
  // Sets `value` to this where it fits in 64 bits; false where it does not.
  bool fits(std::int64_t& value) const;
  // -1, 0 or 1.
  int sign() const;
  bool is_odd() const;
  // The number of bits of the magnitude; 0 for 0.
  std::uint64_t bit_length() const;
  // The magnitude as m 2^exponent, m in [0.5, 1) truncated to a double:
  // off by a relative 2^-52 at most. 0 for 0.
  double mantissa(std::int64_t& exponent) const;

  // The number of characters write_decimal writes, at most.
  std::size_t decimal_length_bound() const;
  // Writes the value in decimal, with a leading '-' where negative; returns
  // the number of characters written.
  std::size_t write_decimal(char* out) const;

  // What the exact inverse's budget counts over this library, in
  // instructions as measured (callgrind, whole runs of 20 x 20 and of long
  // numbers): each library its own, as their speeds differ several times.
  struct Costs {
    double per_run;    // starting, and loading the library
    double per_value;  // reading, writing and the check of a short element
    double per_step;   // residues and elimination, a step of n^3 a prime
    double per_pair;   // reconstruction, a value a prime a prime
    // A fraction of b bits in lowest terms, its text and its check term:
    // fraction_constant + fraction_linear b + fraction_square b^2.
    double fraction_constant;
    double fraction_linear;
    double fraction_square;
    // A power of 5 (with one of 2) of `bits` bits, as a row's scale.
    double (*power)(double bits);
    // An element of `bits` bits printed: its quotient, its text, and its
    // check's quotient and `products` products.
    double (*long_element)(double bits, double products);
  };
  static const Costs& costs();

  friend int compare(const BigInteger& a, const BigInteger& b);
  friend bool operator==(const BigInteger& a, const BigInteger& b) { return compare(a, b) == 0; }
  friend bool operator<(const BigInteger& a, const BigInteger& b) { return compare(a, b) < 0; }

 private:
  struct Value;
  Value& value();
  const Value& value() const;

  // The library's integer, in place: room and alignment for either.
  alignas(16) unsigned char storage_[32];
};

#endif  // MATINV_EXACT_BIG_INTEGER_H
