// Decimal texts of big integers, and their three-decimal fields.
#include "exact_text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "memory_exhausted.h"
#include "thousandths.h"

// The text starts in small_, and view() relies on length_ because to_chars writes no terminating
// null.
DecimalText::DecimalText(std::int64_t value)
    : text_(small_),
      length_(static_cast<std::size_t>(std::to_chars(small_, small_ + sizeof small_, value).ptr -
                                       small_)) {}

DecimalText::DecimalText(const BigInteger& value) : text_(small_) {
  // Most texts, such as the thousandths printed, fit in 64 bits: written
  // in place, without the library's conversion or a block of their own.
  std::int64_t small_value = 0;
  if (value.fits(small_value)) {
    length_ = static_cast<std::size_t>(
        std::to_chars(small_, small_ + sizeof small_, small_value).ptr - small_);
    return;
  }
  // Only a value beyond 64 bits gets a block; length_ comes from what write_decimal returns, not
  // from the bound that sized the block.
  text_ = static_cast<char*>(allocate(value.decimal_length_bound() + 1));
  length_ = value.write_decimal(text_);
}

DecimalText::~DecimalText() {
  // text_ still points at small_ unless a block was allocated, and an array inside the object must
  // not be freed.
  if (text_ != small_) {
    std::free(text_);
  }
}

ThousandthsWriter::ThousandthsWriter(const BigInteger& thousandths, bool negative)
    : digits_(thousandths) {
  take_sign(negative);
}

ThousandthsWriter::ThousandthsWriter(std::int64_t thousandths, bool negative)
    : digits_(thousandths) {
  take_sign(negative);
}

void ThousandthsWriter::take_sign(bool negative) {
  const std::string_view text = digits_.view();
  // -0.0004 rounds to 0 thousandths, whose text "0" has lost the sign, so `negative` must supply
  // it; -500 gives the sign and "500". magnitude_ points into digits_ and is valid only as long as
  // it.
  negative_ = negative || text.starts_with('-');
  magnitude_ = text.substr(text.starts_with('-') ? 1 : 0);
}

std::size_t ThousandthsWriter::length() const {
  return three_decimals_length(magnitude_, negative_);
}

void ThousandthsWriter::write(char* out) const {
  (void)write_three_decimals(magnitude_, negative_, out);
}

void ThousandthsWriter::write_field(std::FILE* out, std::size_t width) const {
  // "455.000" in a width of 10 gets three spaces; a text longer than the width is written whole.
  for (std::size_t k = length(); k < width; ++k) {
    std::fputc(' ', out);
  }
  char small[64];
  if (length() <= sizeof small) {
    write(small);
    std::fwrite(small, 1, length(), out);
    return;
  }
  char* large = static_cast<char*>(allocate(length()));
  write(large);
  std::fwrite(large, 1, length(), out);
  std::free(large);
}
