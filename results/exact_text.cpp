#include "exact_text.h"

#include <cstdlib>

DecimalText::DecimalText(const BigInteger& value)
    : text_(static_cast<char*>(std::malloc(value.decimal_length_bound() + 1))) {
  if (text_ == nullptr) {
    std::abort();  // out of memory, as the big integers themselves would end
  }
  length_ = value.write_decimal(text_);
}

DecimalText::~DecimalText() { std::free(text_); }

ThousandthsWriter::ThousandthsWriter(const BigInteger& thousandths, bool negative)
    : digits_(thousandths) {
  const std::string_view text = digits_.view();
  negative_ = negative || text.starts_with('-');
  magnitude_ = text.substr(text.starts_with('-') ? 1 : 0);
}

std::size_t ThousandthsWriter::length() const {
  // At least "0.000": a sign, at least one digit before the point, three after.
  const std::size_t digits = magnitude_.size() < 4 ? 4 : magnitude_.size();
  return (negative_ ? 1 : 0) + digits + 1;
}

void ThousandthsWriter::write(char* out) const {
  if (negative_) {
    *out++ = '-';
  }
  const std::size_t padded = magnitude_.size() < 4 ? 4 : magnitude_.size();
  const std::size_t zeros = padded - magnitude_.size();
  for (std::size_t k = 0; k < padded; ++k) {
    if (k == padded - 3) {
      *out++ = '.';
    }
    *out++ = k < zeros ? '0' : magnitude_[k - zeros];
  }
}

void ThousandthsWriter::write_field(std::FILE* out, std::size_t width) const {
  for (std::size_t k = length(); k < width; ++k) {
    std::fputc(' ', out);
  }
  char small[64];
  if (length() <= sizeof small) {
    write(small);
    std::fwrite(small, 1, length(), out);
    return;
  }
  char* large = static_cast<char*>(std::malloc(length()));
  if (large == nullptr) {
    std::abort();
  }
  write(large);
  std::fwrite(large, 1, length(), out);
  std::free(large);
}
