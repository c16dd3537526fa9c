// BigInteger over GMP's mpz functions.
#include <gmp.h>

#include <new>
#include <utility>

#include "big_integer.h"

struct BigInteger::Value {
  mpz_t z;
};

BigInteger::Value& BigInteger::value() {
  static_assert(sizeof(Value) <= sizeof storage_ && alignof(Value) <= alignof(BigInteger));
  return *std::launder(reinterpret_cast<Value*>(storage_));
}
const BigInteger::Value& BigInteger::value() const {
  return *std::launder(reinterpret_cast<const Value*>(storage_));
}

BigInteger::BigInteger() { mpz_init((::new (storage_) Value())->z); }
BigInteger::BigInteger(std::int64_t value) : BigInteger() { set(value); }
BigInteger::BigInteger(const BigInteger& other) {
  mpz_init_set((::new (storage_) Value())->z, other.value().z);
}
BigInteger::BigInteger(BigInteger&& other) noexcept : BigInteger() {
  mpz_swap(value().z, other.value().z);
}
BigInteger& BigInteger::operator=(const BigInteger& other) {
  if (this != &other) {
    mpz_set(value().z, other.value().z);
  }
  return *this;
}
BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
  mpz_swap(value().z, other.value().z);
  return *this;
}
BigInteger::~BigInteger() { mpz_clear(value().z); }

void BigInteger::set(std::int64_t value_to_set) {
  if constexpr (sizeof(long) == sizeof(std::int64_t)) {
    mpz_set_si(value().z, static_cast<long>(value_to_set));
    return;
  }
  // mpz's own setters take a long, which is 32 bits on some systems.
  const bool negative = value_to_set < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value_to_set)
                                           : static_cast<std::uint64_t>(value_to_set);
  mpz_set_ui(value().z, static_cast<unsigned long>(magnitude >> 32));
  mpz_mul_2exp(value().z, value().z, 32);
  mpz_add_ui(value().z, value().z, static_cast<unsigned long>(magnitude & 0xFFFFFFFFU));
  if (negative) {
    mpz_neg(value().z, value().z);
  }
}

void BigInteger::reserve(std::uint64_t bits) {
  mpz_realloc2(value().z, static_cast<mp_bitcnt_t>(bits));
}

void BigInteger::set_digits(std::string_view digits, int base) {
  mpz_set_ui(value().z, 0);
  for (const char c : digits) {
    const int digit = c <= '9' ? c - '0' : c - 'a' + 10;
    mpz_mul_ui(value().z, value().z, static_cast<unsigned long>(base));
    mpz_add_ui(value().z, value().z, static_cast<unsigned long>(digit));
  }
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  mpz_add(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator-=(const BigInteger& other) {
  mpz_sub(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator*=(const BigInteger& other) {
  mpz_mul(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator+=(std::uint32_t term) {
  mpz_add_ui(value().z, value().z, term);
  return *this;
}
BigInteger& BigInteger::operator*=(std::uint32_t factor) {
  mpz_mul_ui(value().z, value().z, factor);
  return *this;
}
void BigInteger::multiply_add(std::uint64_t factor, std::uint64_t term) {
  if constexpr (sizeof(unsigned long) == sizeof(std::uint64_t)) {
    mpz_mul_ui(value().z, value().z, static_cast<unsigned long>(factor));
    mpz_add_ui(value().z, value().z, static_cast<unsigned long>(term));
    return;
  }
  // An unsigned long of 32 bits: each in two halves.
  const BigInteger high_factor(static_cast<std::int64_t>(factor >> 32));
  BigInteger whole_factor = high_factor;
  whole_factor.multiply_by_power_of_two(32);
  whole_factor += static_cast<std::uint32_t>(factor);
  *this *= whole_factor;
  BigInteger whole_term(static_cast<std::int64_t>(term >> 32));
  whole_term.multiply_by_power_of_two(32);
  whole_term += static_cast<std::uint32_t>(term);
  *this += whole_term;
}
void BigInteger::add_product(const BigInteger& a, std::uint32_t b) {
  mpz_addmul_ui(value().z, a.value().z, b);
}
void BigInteger::add_product(const BigInteger& a, const BigInteger& b) {
  mpz_addmul(value().z, a.value().z, b.value().z);
}
void BigInteger::multiply_by_power_of_two(std::uint64_t power) {
  mpz_mul_2exp(value().z, value().z, static_cast<mp_bitcnt_t>(power));
}
void BigInteger::multiply_by_power_of_five(std::uint64_t power) {
  mpz_t five_power;
  mpz_init(five_power);
  mpz_ui_pow_ui(five_power, 5, static_cast<unsigned long>(power));
  mpz_mul(value().z, value().z, five_power);
  mpz_clear(five_power);
}
void BigInteger::negate() { mpz_neg(value().z, value().z); }

void BigInteger::divide_floor(const BigInteger& numerator, const BigInteger& denominator,
                              BigInteger& quotient, BigInteger& remainder) {
  mpz_fdiv_qr(quotient.value().z, remainder.value().z, numerator.value().z, denominator.value().z);
}
void BigInteger::divide_exactly(const BigInteger& divisor) {
  mpz_divexact(value().z, value().z, divisor.value().z);
}
BigInteger BigInteger::gcd(const BigInteger& a, const BigInteger& b) {
  BigInteger result;
  mpz_gcd(result.value().z, a.value().z, b.value().z);
  return result;
}

std::uint32_t BigInteger::residue(std::uint32_t modulus) const {
  return static_cast<std::uint32_t>(mpz_fdiv_ui(value().z, modulus));
}
int BigInteger::sign() const { return mpz_sgn(value().z); }
bool BigInteger::is_odd() const { return mpz_odd_p(value().z) != 0; }
std::uint64_t BigInteger::bit_length() const {
  return sign() == 0 ? 0 : static_cast<std::uint64_t>(mpz_sizeinbase(value().z, 2));
}
double BigInteger::mantissa(std::int64_t& exponent) const {
  long power = 0;
  const double m = mpz_get_d_2exp(&power, value().z);  // truncated
  exponent = power;
  return m < 0.0 ? -m : m;
}

std::size_t BigInteger::decimal_length_bound() const { return mpz_sizeinbase(value().z, 10) + 2; }
std::size_t BigInteger::write_decimal(char* out) const {
  mpz_get_str(out, 10, value().z);
  std::size_t length = 0;
  while (out[length] != '\0') {
    ++length;
  }
  return length;
}

int compare(const BigInteger& a, const BigInteger& b) {
  const int order = mpz_cmp(a.value().z, b.value().z);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}
