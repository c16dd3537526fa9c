#include "text_value.h"

#include <algorithm>

SourceRead TextValueReader::TextSource::read(unsigned char* into, std::size_t size, bool /*wait*/) {
  if (text_.empty()) {
    return {SourceStatus::kEnd};
  }
  const std::size_t count = std::min(size, text_.size());
  std::copy_n(text_.begin(), count, into);
  text_.remove_prefix(count);
  return {SourceStatus::kBytes, count};
}

bool TextValueReader::next(char* digits, TextValue& value) {
  if (!stored_a_number(scanner_.read_digits())) {
    return false;
  }
  // nan and infinity: a letter where the digits would start.
  const unsigned char* taken = scanner_.taken().head;
  const unsigned char first = taken[taken[0] == '-' || taken[0] == '+' ? 1 : 0];
  if (first == 'i' || first == 'I' || first == 'n' || first == 'N') {
    return false;
  }
  value = scanner_.exact_value();
  std::copy(value.digits.begin(), value.digits.end(), digits);
  value.digits = std::string_view(digits, value.digits.size());
  return true;
}
