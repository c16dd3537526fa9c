// The same exact inverse with FLINT's fmpq_mat_inv, the exact-path benchmark's peer.
//
// Reads "n" and the n x n elements as decimal texts from standard input,
// inverts exactly, and prints every element as p/q, the work of matinv
// --fractions:  flint_inverse < matrix.txt
#include <flint/fmpq.h>
#include <flint/fmpq_mat.h>

#include <cstdio>
#include <cstdlib>

// Sets x to the value of a decimal text: sign, digits, point, exponent.
bool set_decimal(fmpq_t x, const char* text) {
  char digits[1024];
  size_t count = 0;
  long exponent = 0;
  bool negative = false;
  bool after_point = false;
  const char* c = text;
  if (*c == '-' || *c == '+') {
    negative = *c == '-';
    ++c;
  }
  for (; *c != '\0' && *c != 'e' && *c != 'E'; ++c) {
    if (*c == '.') {
      after_point = true;
    } else if (*c >= '0' && *c <= '9' && count + 1 < sizeof digits) {
      digits[count++] = *c;
      exponent -= after_point ? 1 : 0;
    } else {
      return false;
    }
  }
  if (*c == 'e' || *c == 'E') {
    exponent += std::strtol(c + 1, nullptr, 10);
  }
  digits[count] = '\0';
  fmpz_t m;
  fmpz_t p;
  fmpz_init(m);
  fmpz_init(p);
  fmpz_set_str(m, count > 0 ? digits : "0", 10);
  if (negative) {
    fmpz_neg(m, m);
  }
  fmpz_set_ui(p, 10);
  fmpz_pow_ui(p, p, static_cast<ulong>(std::labs(exponent)));
  if (exponent >= 0) {
    fmpz_mul(m, m, p);
    fmpz_one(p);
  }
  fmpq_set_fmpz_frac(x, m, p);
  fmpz_clear(m);
  fmpz_clear(p);
  return true;
}

int main() {
  int n = 0;
  if (std::scanf("%d", &n) != 1 || n < 1 || n > 20) {
    return 1;
  }
  fmpq_mat_t a;
  fmpq_mat_t inverse;
  fmpq_mat_init(a, n, n);
  fmpq_mat_init(inverse, n, n);
  char word[1024];
  for (int k = 0; k < n * n; ++k) {
    if (std::scanf("%1023s", word) != 1 || !set_decimal(fmpq_mat_entry(a, k / n, k % n), word)) {
      return 1;
    }
  }
  if (fmpq_mat_inv(inverse, a) == 0) {
    return 1;
  }
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j) {
      fmpq_print(fmpq_mat_entry(inverse, i, j));
      std::putchar(' ');
    }
    std::putchar('\n');
  }
  fmpq_mat_clear(a);
  fmpq_mat_clear(inverse);
  return 0;
}
