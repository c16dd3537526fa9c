// BigInteger over Boost.Multiprecision's cpp_int, where GMP is missing.
#include <algorithm>
#include <boost/multiprecision/cpp_int.hpp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

#include "big_integer.h"
#include "memory_exhausted.h"

// Built without exceptions: what Boost would throw (a division by zero
// that the callers never ask for) ends the program.
namespace boost {
[[noreturn]] void throw_exception(const std::exception& error) {
  std::fprintf(stderr, "matinv: %s\n", error.what());
  std::abort();
}
[[noreturn]] void throw_exception(const std::exception& error, const source_location&) {
  throw_exception(error);
}
}  // namespace boost

// The library's integers over an allocator of ours: memory that runs out
// ends the run through memory_exhausted(), where std::allocator's operator
// new would throw, and a new-handler would link the exception machinery.
template <typename T>
struct ExhaustingAllocator {
  using value_type = T;
  ExhaustingAllocator() = default;
  template <typename U>
  explicit ExhaustingAllocator(const ExhaustingAllocator<U>&) {}
  T* allocate(std::size_t count) { return static_cast<T*>(::allocate(count * sizeof(T))); }
  void deallocate(T* block, std::size_t /*count*/) { std::free(block); }
  friend bool operator==(const ExhaustingAllocator&, const ExhaustingAllocator&) { return true; }
};
using cpp_int = boost::multiprecision::number<boost::multiprecision::cpp_int_backend<
    0, 0, boost::multiprecision::signed_magnitude, boost::multiprecision::unchecked,
    ExhaustingAllocator<boost::multiprecision::limb_type>>>;

struct BigInteger::Value {
  cpp_int z;
};

bool BigInteger::available() { return true; }  // in the program itself

BigInteger::Value& BigInteger::value() {
  static_assert(sizeof(Value) <= sizeof storage_ && alignof(Value) <= alignof(BigInteger));
  return *std::launder(reinterpret_cast<Value*>(storage_));
}
const BigInteger::Value& BigInteger::value() const {
  return *std::launder(reinterpret_cast<const Value*>(storage_));
}

BigInteger::BigInteger() { ::new (storage_) Value(); }
BigInteger::BigInteger(std::int64_t value) : BigInteger() { set(value); }
BigInteger::BigInteger(const BigInteger& other) { ::new (storage_) Value(other.value()); }
BigInteger::BigInteger(BigInteger&& other) noexcept {
  ::new (storage_) Value(std::move(other.value()));
}
BigInteger& BigInteger::operator=(const BigInteger& other) {
  if (this != &other) {
    value().z = other.value().z;
  }
  return *this;
}
BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
  value().z.swap(other.value().z);
  return *this;
}
BigInteger::~BigInteger() { value().~Value(); }

void BigInteger::set(std::int64_t value_to_set) { value().z = value_to_set; }

void BigInteger::reserve(std::uint64_t) {}  // cpp_int grows by itself

void BigInteger::set_digits(std::string_view digits, int base) {
  // The library reads a string that ends in a zero byte, its base told by
  // a prefix; a leading zero would make it octal.
  digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
  const std::string_view prefix = base == 16 ? "0x" : "";
  char* text = static_cast<char*>(allocate(prefix.size() + digits.size() + 1));
  std::memcpy(text, prefix.data(), prefix.size());
  std::memcpy(text + prefix.size(), digits.data(), digits.size());
  text[prefix.size() + digits.size()] = '\0';
  value().z = digits.empty() ? cpp_int(0) : cpp_int(text);
  std::free(text);
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  value().z += other.value().z;
  return *this;
}
BigInteger& BigInteger::operator-=(const BigInteger& other) {
  value().z -= other.value().z;
  return *this;
}
BigInteger& BigInteger::operator*=(const BigInteger& other) {
  value().z *= other.value().z;
  return *this;
}
BigInteger& BigInteger::operator+=(std::uint32_t term) {
  value().z += term;
  return *this;
}
BigInteger& BigInteger::operator*=(std::uint32_t factor) {
  value().z *= factor;
  return *this;
}
void BigInteger::add_product(const BigInteger& a, std::uint32_t b) { value().z += a.value().z * b; }
void BigInteger::add_product(const BigInteger& a, std::uint64_t b) { value().z += a.value().z * b; }
void BigInteger::add_product(const BigInteger& a, const BigInteger& b) {
  value().z += a.value().z * b.value().z;
}
void BigInteger::multiply_by_power_of_two(std::uint64_t power) { value().z <<= power; }
void BigInteger::multiply_by_power_of_five(std::uint64_t power) {
  value().z *= boost::multiprecision::pow(cpp_int(5), static_cast<unsigned>(power));
}
void BigInteger::negate() { value().z = -value().z; }

void BigInteger::remainder(const BigInteger& numerator, const BigInteger& denominator,
                           BigInteger& remainder) {
  remainder.value().z = numerator.value().z % denominator.value().z;
  if (remainder.value().z.sign() < 0) {
    remainder.value().z += denominator.value().z;
  }
}

void BigInteger::divide_floor(const BigInteger& numerator, const BigInteger& denominator,
                              BigInteger& quotient, BigInteger& remainder) {
  // cpp_int divides toward zero; a negative remainder is moved up.
  cpp_int q;
  cpp_int r;
  boost::multiprecision::divide_qr(numerator.value().z, denominator.value().z, q, r);
  if (r.sign() < 0) {
    r += denominator.value().z;
    q -= 1;
  }
  quotient.value().z = std::move(q);
  remainder.value().z = std::move(r);
}
void BigInteger::divide_exactly(const BigInteger& divisor) { value().z /= divisor.value().z; }
void BigInteger::divide_exactly(std::uint64_t divisor) { value().z /= divisor; }
BigInteger BigInteger::gcd(const BigInteger& a, const BigInteger& b) {
  BigInteger result;
  result.value().z = boost::multiprecision::gcd(a.value().z, b.value().z);
  return result;
}

std::uint32_t BigInteger::residue(std::uint32_t modulus) const {
  cpp_int r = value().z % modulus;
  if (r.sign() < 0) {
    r += modulus;
  }
  return r.convert_to<std::uint32_t>();
}
std::uint64_t BigInteger::residue(std::uint64_t modulus) const {
  cpp_int r = value().z % modulus;
  if (r.sign() < 0) {
    r += modulus;
  }
  return r.convert_to<std::uint64_t>();
}
bool BigInteger::fits(std::int64_t& value_out) const {
  if (value().z < std::numeric_limits<std::int64_t>::min() ||
      value().z > std::numeric_limits<std::int64_t>::max()) {
    return false;
  }
  value_out = value().z.convert_to<std::int64_t>();
  return true;
}
int BigInteger::sign() const { return value().z.sign(); }
bool BigInteger::is_odd() const { return boost::multiprecision::bit_test(value().z, 0); }
std::uint64_t BigInteger::bit_length() const {
  return sign() == 0 ? 0 : boost::multiprecision::msb(abs(value().z)) + 1;
}
double BigInteger::mantissa(std::int64_t& exponent) const {
  const std::uint64_t bits = bit_length();
  if (bits == 0) {
    exponent = 0;
    return 0.0;
  }
  // The top 53 bits, truncated, then scaled into [0.5, 1) exactly.
  const std::uint64_t shift = bits > 53 ? bits - 53 : 0;
  const cpp_int top = abs(value().z) >> shift;
  exponent = static_cast<std::int64_t>(bits);
  const double whole = static_cast<double>(top.convert_to<std::uint64_t>());
  const auto kept = static_cast<int>(bits - shift);
  double scale = 1.0;
  for (int k = 0; k < kept; ++k) {
    scale *= 0.5;
  }
  return whole * scale;
}

std::size_t BigInteger::decimal_length_bound() const {
  // A magnitude below 2^b has floor(b log10 2) + 1 digits at most, and
  // log10 2 = 0.30102999... < 1234 / 4096 = 0.30126953...; one more for the
  // sign. (1233 / 4096 = 0.30102539... is below log10 2: it fell short by a
  // digit in about 217,000.)
  return bit_length() * 1234 / 4096 + 2;
}
std::size_t BigInteger::write_decimal(char* out) const {
  // Digits from the lowest, a word of nineteen at a time, then reversed.
  cpp_int rest = abs(value().z);
  std::size_t length = 0;
  const cpp_int word(10'000'000'000'000'000'000ULL);
  do {
    cpp_int quotient;
    cpp_int remainder;
    boost::multiprecision::divide_qr(rest, word, quotient, remainder);
    auto low = remainder.convert_to<std::uint64_t>();
    rest = std::move(quotient);
    for (int k = 0; k < 19 && (low != 0 || rest.sign() != 0 || k == 0); ++k) {
      out[length++] = static_cast<char>('0' + low % 10);
      low /= 10;
    }
  } while (rest.sign() != 0);
  if (sign() < 0) {
    out[length++] = '-';
  }
  std::reverse(out, out + length);
  out[length] = '\0';
  return length;
}

const BigInteger::Costs& BigInteger::costs() {
  // cpp_int's powers, divisions and texts are quadratic (the text a
  // division by 10^19 a word), and its gcd slower than GMP's: about 4 times
  // GMP's for fractions at 100 digits, 2.5 times for --exact.
  static constexpr Costs kCosts = {
      300'000,
      3450,
      44,
      9.6,
      6500,
      48,
      0.0286,
      [](double bits) { return 3e-4 * bits * bits + 10 * bits; },
      [](double bits, double products) {
        return 0.0095 * bits * bits + (23 + 2.2 * products) * bits;
      },
  };
  return kCosts;
}

int compare(const BigInteger& a, const BigInteger& b) {
  const int order = a.value().z.compare(b.value().z);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}
