// Numbers scanned as scanf's %d and %f scan them.
#include "number_scanner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "float_conversion.h"
#include "white_space.h"

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }
int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool is_hex_digit(int c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'f'); }

}  // namespace

// Takes the next character, waiting for it if need be, and records it as
// part of the reply. Called for every character, so kept short enough to
// inline.
inline int NumberScanner::next() {
  const int c = reader_.next();
  if (c != EOF) {
    if (taken_.length < static_cast<std::int64_t>(TakenText::kHeadKept)) {
      taken_.head[taken_.length] = static_cast<unsigned char>(c);
    }
    ++taken_.length;
  }
  return c;
}

// Puts back the character that next() has just returned.
void NumberScanner::put_back(int c) {
  if (c != EOF) {
    reader_.put_back(c);
    --taken_.length;
  }
}

// Skips white space and starts a new reply with the first other character.
int NumberScanner::start_reply() {
  int c = reader_.next();
  place_ = {is_white_space(c) || c == EOF, false};
  while (is_white_space(c)) {
    c = reader_.next();
  }
  taken_.length = c == EOF ? 0 : 1;
  taken_.head[0] = static_cast<unsigned char>(c);
  return c;
}

Reply NumberScanner::finish_reply(bool stored, bool exponent_without_digits, bool complete) {
  if (stored && complete) {
    // A formatted read does not look past a word that cannot go on: what
    // follows it is told only once it is read (settle).
    unsettled_ = true;
    return Reply::kNumber;
  }
  if (stored) {
    // A formatted read looks at the character after a number to see whether
    // the number goes on: so it is waited for, and left unread.
    const int following = next();
    put_back(following);
    if (following != EOF && !is_white_space(following)) {
      return Reply::kTrailingText;
    }
    return exponent_without_digits ? Reply::kExponentWithoutDigits : Reply::kNumber;
  }
  if (taken_.length == 0 && reader_.at_end()) {
    return reader_.read_error() != 0 ? Reply::kReadError : Reply::kEndOfInput;
  }
  return Reply::kNotANumber;
}

// Matches the letters of `rest` without regard to case; as scanf does, a
// character that does not match is consumed.
bool NumberScanner::match_word(const char* rest) {
  for (; *rest != '\0'; ++rest) {
    const int c = next();
    if (to_lower(c) != *rest) {
      place_.took_space = is_white_space(c) || c == EOF;
      return false;
    }
  }
  return true;
}

bool NumberScanner::convert_int(int& value) {
  int c = start_reply();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next();
  }
  if (!is_digit(c)) {
    put_back(c);
    return false;
  }
  // Accumulates the magnitude, saturating just past the range of int.
  constexpr std::int64_t kLimit = static_cast<std::int64_t>(INT_MAX) + 1;
  std::int64_t magnitude = 0;
  for (; is_digit(c); c = next()) {
    magnitude = std::min(kLimit, magnitude * 10 + (c - '0'));
  }
  put_back(c);
  const std::int64_t signed_value = negative ? -magnitude : std::min(magnitude, kLimit - 1);
  value = static_cast<int>(std::max<std::int64_t>(signed_value, INT_MIN));
  return true;
}

// Reads the rest of nan, inf or infinity after its first letter `c`. After
// inf, the next character is waited for, as a formatted read waits for it,
// to see whether infinity goes on; `complete` says that the word can go on
// no further (nan, infinity), so that nothing after it was looked at.
bool NumberScanner::read_word(int c, bool negative, float& value, bool& complete) {
  if (to_lower(c) == 'n') {
    if (!match_word("an")) {
      return false;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    value = negative ? -nan : nan;
    complete = true;
    return true;
  }
  if (!match_word("nf")) {
    return false;
  }
  const int following = next();
  if (to_lower(following) == 'i') {
    if (!match_word("nity")) {
      return false;
    }
    complete = true;
  } else {
    put_back(following);
  }
  const float inf = std::numeric_limits<float>::infinity();
  value = negative ? -inf : inf;
  return true;
}

namespace {

// The digits of a "%f" number before its exponent, as they were read.
struct MantissaScan {
  bool got_digit = false;  // a digit of the base, or the 0 before a decimal point
  int chars = 0;           // digits and points after the prefix
};

}  // namespace

// Reads a "%f" number stage by stage: sign, word (nan, inf), prefix (0x),
// mantissa, exponent. Stores the value and returns true when the text was a
// number; `exponent_without_digits` says that an exponent letter and sign
// were read with no digit after them, which leaves them out of the value.
bool NumberScanner::convert_float(float& value, bool& exponent_without_digits,
                                  bool& complete_word) {
  // Sign.
  int c = start_reply();
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next();
  }
  if (c == EOF) {
    return false;
  }

  // Word.
  if (to_lower(c) == 'n' || to_lower(c) == 'i') {
    return read_word(c, negative, value, complete_word);
  }

  // Prefix: a hexadecimal number starts with 0x; else the 0 is a digit.
  bool hex = false;
  MantissaScan scan;
  if (c == '0') {
    c = next();
    hex = to_lower(c) == 'x';
    scan.got_digit = !hex;
    c = hex ? next() : c;
  }
  const bool leading_zero = scan.got_digit || hex;

  // Mantissa: digits of the base, with at most one point among them.
  Mantissa& mantissa = mantissa_;
  mantissa.reset(hex ? 16 : 10);
  bool got_dot = false;
  for (;; c = next()) {
    if (hex ? is_hex_digit(c) : is_digit(c)) {
      mantissa.add_digit(digit_value(static_cast<char>(to_lower(c))), got_dot);
      scan.got_digit = true;
    } else if (c == '.' && !got_dot) {
      got_dot = true;
    } else {
      break;
    }
    ++scan.chars;
  }

  // Exponent: a letter after a digit, an optional sign, decimal digits.
  std::int64_t exponent = 0;
  if (scan.got_digit && to_lower(c) == (hex ? 'p' : 'e')) {
    c = next();
    const bool exponent_negative = c == '-';
    if (c == '-' || c == '+') {
      c = next();
    }
    exponent_without_digits = !is_digit(c);
    for (; is_digit(c); c = next()) {
      exponent = add_exponent_digit(exponent, c - '0');
    }
    exponent = exponent_negative ? -exponent : exponent;
  }
  put_back(c);

  // "0x" alone is no number; otherwise the number needs a digit, and the
  // 0 of the prefix counts as one.
  if ((hex && scan.chars == 0) || (!scan.got_digit && !leading_zero)) {
    return false;
  }
  negative_ = negative;
  exponent_ = exponent;
  if (convert_) {
    value = mantissa.value(negative, exponent, deviation_);
  }
  return true;
}

Reply NumberScanner::read_int(int& value) {
  unsettled_ = false;
  const bool stored = convert_int(value);
  return finish_reply(stored, false, false);
}

Reply NumberScanner::read_float(float& value) {
  unsettled_ = false;
  deviation_ = {};
  bool exponent_without_digits = false;
  bool complete_word = false;
  const bool stored = convert_float(value, exponent_without_digits, complete_word);
  return finish_reply(stored, exponent_without_digits, complete_word);
}

Reply NumberScanner::read_digits() {
  convert_ = false;
  float unused = 0.0F;
  const Reply reply = read_float(unused);
  convert_ = true;
  return reply;
}

Reply NumberScanner::settle() {
  unsettled_ = false;
  const int following = reader_.next();
  reader_.put_back(following);
  return following != EOF && !is_white_space(following) ? Reply::kTrailingText : Reply::kNumber;
}
