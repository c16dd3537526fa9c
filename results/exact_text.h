// Decimal texts of big integers, and their three-decimal fields.
#ifndef MATINV_RESULTS_EXACT_TEXT_H
#define MATINV_RESULTS_EXACT_TEXT_H

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "big_integer.h"

// The decimal digits of a big integer, '-' first where it is negative, in
// storage of their own: the numbers of an exact inverse have no bound on
// their length but the budget's.
class DecimalText {
 public:
  explicit DecimalText(const BigInteger& value);
  explicit DecimalText(std::int64_t value);
  DecimalText(const DecimalText&) = delete;
  DecimalText& operator=(const DecimalText&) = delete;
  ~DecimalText();

  std::string_view view() const { return {text_, length_}; }

 private:
  char small_[20];  // any 64-bit value's text, sign included
  char* text_;
  std::size_t length_ = 0;
};

// A number of thousandths with three decimals, as "%10.3f" shows a value:
// "455.000", "-0.500", "0.000"; "-0.000" where `negative`, the sign of the
// value rounded, and the thousandths are 0.
class ThousandthsWriter {
 public:
  ThousandthsWriter(const BigInteger& thousandths, bool negative);
  ThousandthsWriter(std::int64_t thousandths, bool negative);

  std::size_t length() const;
  // Writes the text into `out`, which has room for length() characters.
  void write(char* out) const;
  // Writes it on `out`, right-aligned in a field of at least `width`.
  void write_field(std::FILE* out, std::size_t width) const;

 private:
  // Sets the sign and the magnitude's digits from the text written.
  void take_sign(bool negative);

  DecimalText digits_;
  std::string_view magnitude_;
  bool negative_;
};

#endif  // MATINV_RESULTS_EXACT_TEXT_H
