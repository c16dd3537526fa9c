// BigInteger over GMP's mpz functions, taken from its shared library when
// the first exact inverse is wanted: linked in, it would cost every run
// its loading, and most runs never need it.
#include <dlfcn.h>
#include <gmp.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "big_integer.h"
#include "memory_exhausted.h"

namespace {

// The mpz functions used, by their names in the library.
struct Gmp {
  decltype(&__gmpz_init) init;
  decltype(&__gmpz_init_set) init_set;
  decltype(&__gmpz_clear) clear;
  decltype(&__gmpz_swap) swap;
  decltype(&__gmpz_set) set;
  decltype(&__gmpz_set_si) set_si;
  decltype(&__gmpz_realloc2) realloc2;
  decltype(&__gmpz_add) add;
  decltype(&__gmpz_sub) sub;
  decltype(&__gmpz_mul) mul;
  decltype(&__gmpz_add_ui) add_ui;
  decltype(&__gmpz_mul_ui) mul_ui;
  decltype(&__gmpz_addmul) addmul;
  decltype(&__gmpz_addmul_ui) addmul_ui;
  decltype(&__gmpz_mul_2exp) mul_2exp;
  decltype(&__gmpz_ui_pow_ui) ui_pow_ui;
  decltype(&__gmpz_fdiv_qr) fdiv_qr;
  decltype(&__gmpz_fdiv_ui) fdiv_ui;
  decltype(&__gmpz_fdiv_r) fdiv_r;
  decltype(&__gmpz_divexact) divexact;
  decltype(&__gmpz_divexact_ui) divexact_ui;
  decltype(&__gmpz_gcd) gcd;
  decltype(&__gmpz_cmp) cmp;
  decltype(&__gmpz_sizeinbase) sizeinbase;
  decltype(&__gmpz_get_d_2exp) get_d_2exp;
  decltype(&__gmpz_get_str) get_str;
  decltype(&__gmpz_fits_slong_p) fits_slong_p;
  decltype(&__gmpz_get_si) get_si;
  decltype(&__gmpz_set_str) set_str;
};

// Sets `function` to the library's `name`; false where it has none.
template <typename Function>
bool take(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// GMP's allocations, through the handler of exhausted memory: GMP itself
// would print its own message and abort, losing what was printed.
void* gmp_allocate(std::size_t size) { return allocate(size); }
void* gmp_reallocate(void* block, std::size_t /*old_size*/, std::size_t size) {
  return reallocate(block, size);
}
void gmp_free(void* block, std::size_t /*size*/) { std::free(block); }

// Opens the library, gives it the allocations above and takes its
// functions; false where it cannot.
bool load(Gmp& gmp) {
  void* library = dlopen("libgmp.so.10", RTLD_LAZY | RTLD_LOCAL);
  decltype(&__gmp_set_memory_functions) set_memory_functions = nullptr;
  if (library == nullptr || !take(library, "__gmp_set_memory_functions", set_memory_functions)) {
    return false;
  }
  set_memory_functions(gmp_allocate, gmp_reallocate, gmp_free);
  return take(library, "__gmpz_init", gmp.init) && take(library, "__gmpz_init_set", gmp.init_set) &&
         take(library, "__gmpz_clear", gmp.clear) && take(library, "__gmpz_swap", gmp.swap) &&
         take(library, "__gmpz_set", gmp.set) && take(library, "__gmpz_set_si", gmp.set_si) &&
         take(library, "__gmpz_realloc2", gmp.realloc2) && take(library, "__gmpz_add", gmp.add) &&
         take(library, "__gmpz_sub", gmp.sub) && take(library, "__gmpz_mul", gmp.mul) &&
         take(library, "__gmpz_add_ui", gmp.add_ui) && take(library, "__gmpz_mul_ui", gmp.mul_ui) &&
         take(library, "__gmpz_addmul", gmp.addmul) &&
         take(library, "__gmpz_addmul_ui", gmp.addmul_ui) &&
         take(library, "__gmpz_mul_2exp", gmp.mul_2exp) &&
         take(library, "__gmpz_ui_pow_ui", gmp.ui_pow_ui) &&
         take(library, "__gmpz_fdiv_qr", gmp.fdiv_qr) &&
         take(library, "__gmpz_fdiv_ui", gmp.fdiv_ui) &&
         take(library, "__gmpz_fdiv_r", gmp.fdiv_r) &&
         take(library, "__gmpz_divexact", gmp.divexact) &&
         take(library, "__gmpz_divexact_ui", gmp.divexact_ui) &&
         take(library, "__gmpz_gcd", gmp.gcd) && take(library, "__gmpz_cmp", gmp.cmp) &&
         take(library, "__gmpz_sizeinbase", gmp.sizeinbase) &&
         take(library, "__gmpz_get_d_2exp", gmp.get_d_2exp) &&
         take(library, "__gmpz_get_str", gmp.get_str) &&
         take(library, "__gmpz_fits_slong_p", gmp.fits_slong_p) &&
         take(library, "__gmpz_get_si", gmp.get_si) && take(library, "__gmpz_set_str", gmp.set_str);
}

// Loads the library once; null where it cannot be had. The program runs
// one thread, and plain statics need no guard, which would link the
// exception machinery in.
const Gmp* loaded() {
  constinit static Gmp gmp = {};
  constinit static int state = 0;  // 0 not tried, 1 loaded, -1 not to be had
  if (state == 0) {
    state = load(gmp) ? 1 : -1;
  }
  return state > 0 ? &gmp : nullptr;
}

// The library, which available() has found.
const Gmp& gmp() { return *loaded(); }

}  // namespace

struct BigInteger::Value {
  mpz_t z;
};

bool BigInteger::available() { return loaded() != nullptr; }

BigInteger::Value& BigInteger::value() {
  static_assert(sizeof(Value) <= sizeof storage_ && alignof(Value) <= alignof(BigInteger));
  return *std::launder(reinterpret_cast<Value*>(storage_));
}
const BigInteger::Value& BigInteger::value() const {
  return *std::launder(reinterpret_cast<const Value*>(storage_));
}

BigInteger::BigInteger() { gmp().init((::new (storage_) Value())->z); }
BigInteger::BigInteger(std::int64_t value) : BigInteger() { set(value); }
BigInteger::BigInteger(const BigInteger& other) {
  gmp().init_set((::new (storage_) Value())->z, other.value().z);
}
BigInteger::BigInteger(BigInteger&& other) noexcept : BigInteger() {
  gmp().swap(value().z, other.value().z);
}
BigInteger& BigInteger::operator=(const BigInteger& other) {
  if (this != &other) {
    gmp().set(value().z, other.value().z);
  }
  return *this;
}
BigInteger& BigInteger::operator=(BigInteger&& other) noexcept {
  gmp().swap(value().z, other.value().z);
  return *this;
}
BigInteger::~BigInteger() { gmp().clear(value().z); }

void BigInteger::set(std::int64_t value_to_set) {
  if constexpr (sizeof(long) == sizeof(std::int64_t)) {
    gmp().set_si(value().z, static_cast<long>(value_to_set));
    return;
  }
  // mpz's own setters take a long, which is 32 bits on some systems.
  const bool negative = value_to_set < 0;
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(value_to_set)
                                           : static_cast<std::uint64_t>(value_to_set);
  gmp().set_si(value().z, static_cast<long>(magnitude >> 32));
  gmp().mul_2exp(value().z, value().z, 32);
  gmp().add_ui(value().z, value().z, static_cast<unsigned long>(magnitude & 0xFFFFFFFFU));
  if (negative) {
    negate();
  }
}

void BigInteger::reserve(std::uint64_t bits) {
  gmp().realloc2(value().z, static_cast<mp_bitcnt_t>(bits));
}

void BigInteger::set_digits(std::string_view digits, int base) {
  // The library reads a string that ends in a zero byte.
  char* text = static_cast<char*>(allocate(digits.size() + 1));
  std::memcpy(text, digits.data(), digits.size());
  text[digits.size()] = '\0';
  if (digits.empty() || gmp().set_str(value().z, text, base) != 0) {
    gmp().set_si(value().z, 0);
  }
  std::free(text);
}

BigInteger& BigInteger::operator+=(const BigInteger& other) {
  gmp().add(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator-=(const BigInteger& other) {
  gmp().sub(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator*=(const BigInteger& other) {
  gmp().mul(value().z, value().z, other.value().z);
  return *this;
}
BigInteger& BigInteger::operator+=(std::uint32_t term) {
  gmp().add_ui(value().z, value().z, term);
  return *this;
}
BigInteger& BigInteger::operator*=(std::uint32_t factor) {
  gmp().mul_ui(value().z, value().z, factor);
  return *this;
}
void BigInteger::add_product(const BigInteger& a, std::uint32_t b) {
  gmp().addmul_ui(value().z, a.value().z, b);
}
// The 64-bit operations below take GMP's unsigned long, which is 64 bits
// where GMP is used (LP64).
static_assert(sizeof(unsigned long) == sizeof(std::uint64_t));

void BigInteger::add_product(const BigInteger& a, std::uint64_t b) {
  gmp().addmul_ui(value().z, a.value().z, static_cast<unsigned long>(b));
}
void BigInteger::add_product(const BigInteger& a, const BigInteger& b) {
  gmp().addmul(value().z, a.value().z, b.value().z);
}
void BigInteger::multiply_by_power_of_two(std::uint64_t power) {
  gmp().mul_2exp(value().z, value().z, static_cast<mp_bitcnt_t>(power));
}
void BigInteger::multiply_by_power_of_five(std::uint64_t power) {
  BigInteger five_power;
  gmp().ui_pow_ui(five_power.value().z, 5, static_cast<unsigned long>(power));
  *this *= five_power;
}
// mpz_neg is inline in gmp.h, over mpz_set: the size's sign is the value's.
void BigInteger::negate() { value().z->_mp_size = -value().z->_mp_size; }

void BigInteger::remainder(const BigInteger& numerator, const BigInteger& denominator,
                           BigInteger& remainder) {
  gmp().fdiv_r(remainder.value().z, numerator.value().z, denominator.value().z);
}

void BigInteger::divide_floor(const BigInteger& numerator, const BigInteger& denominator,
                              BigInteger& quotient, BigInteger& remainder) {
  gmp().fdiv_qr(quotient.value().z, remainder.value().z, numerator.value().z,
                denominator.value().z);
}
void BigInteger::divide_exactly(const BigInteger& divisor) {
  gmp().divexact(value().z, value().z, divisor.value().z);
}
BigInteger BigInteger::gcd(const BigInteger& a, const BigInteger& b) {
  BigInteger result;
  gmp().gcd(result.value().z, a.value().z, b.value().z);
  return result;
}

std::uint32_t BigInteger::residue(std::uint32_t modulus) const {
  return static_cast<std::uint32_t>(gmp().fdiv_ui(value().z, modulus));
}
std::uint64_t BigInteger::residue(std::uint64_t modulus) const {
  return gmp().fdiv_ui(value().z, static_cast<unsigned long>(modulus));
}
void BigInteger::divide_exactly(std::uint64_t divisor) {
  gmp().divexact_ui(value().z, value().z, static_cast<unsigned long>(divisor));
}
bool BigInteger::fits(std::int64_t& value_out) const {
  if (gmp().fits_slong_p(value().z) == 0) {
    return false;
  }
  value_out = gmp().get_si(value().z);
  return true;
}
int BigInteger::sign() const { return mpz_sgn(value().z); }
bool BigInteger::is_odd() const { return mpz_odd_p(value().z) != 0; }
std::uint64_t BigInteger::bit_length() const {
  return sign() == 0 ? 0 : static_cast<std::uint64_t>(gmp().sizeinbase(value().z, 2));
}
double BigInteger::mantissa(std::int64_t& exponent) const {
  long power = 0;
  const double m = gmp().get_d_2exp(&power, value().z);  // truncated
  exponent = power;
  return m < 0.0 ? -m : m;
}

std::size_t BigInteger::decimal_length_bound() const { return gmp().sizeinbase(value().z, 10) + 2; }
std::size_t BigInteger::write_decimal(char* out) const {
  gmp().get_str(out, 10, value().z);
  std::size_t length = 0;
  while (out[length] != '\0') {
    ++length;
  }
  return length;
}

namespace {

// log2 of a number of 1 or more, within 0.09: its binary exponent and its
// mantissa's fraction, without the maths library, whose loading every run
// would pay.
double approximate_log2(double value) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const auto exponent = static_cast<double>(static_cast<int>((bits >> 52) & 0x7FF) - 1023);
  return exponent + static_cast<double>(bits & ((std::uint64_t{1} << 52) - 1)) * 0x1p-52;
}

}  // namespace

const BigInteger::Costs& BigInteger::costs() {
  // GMP's divisions and texts are linear up to some 10^4 bits, and below
  // quadratic beyond, near b log^4 b from 10^4 to 10^6 bits here; its
  // powers near b log^3 b, as its products are near-linear when long.
  static constexpr Costs kCosts = {
      300'000,
      7500,
      32,
      1.75,
      7000,
      13,
      0.0045,
      [](double bits) {
        const double log = approximate_log2(bits);
        return 0.0033 * bits * log * log * log;
      },
      [](double bits, double products) {
        const double log = approximate_log2(bits);
        return std::max((20 + 0.2 * products) * bits, 8.5e-4 * bits * log * log * log * log);
      },
  };
  return kCosts;
}

int compare(const BigInteger& a, const BigInteger& b) {
  const int order = gmp().cmp(a.value().z, b.value().z);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}
