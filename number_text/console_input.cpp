#include "console_input.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

// Short decimals are converted with one float multiplication or division,
// which rounds correctly only if it is evaluated in float.
static_assert(FLT_EVAL_METHOD == 0, "floating-point expressions must be evaluated in their type");

namespace {

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool is_hex_digit(int c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'f'); }
int digit_value(int c) { return is_digit(c) ? c - '0' : to_lower(c) - 'a' + 10; }

// The significant digits of a number's mantissa, kept up to a bound. Beyond
// it, a dropped nonzero digit only matters as "something more", which a
// final 1 stands for; that decides the rounding of a float exactly, since
// the kept digits are far more than a float's halfway points need.
class Mantissa {
 public:
  explicit Mantissa(int base) : base_(base) {}

  void add_digit(int digit, bool in_fraction) {
    if (kept_ == 0 && digit == 0) {  // a leading zero only moves the point
      scale_ -= in_fraction ? 1 : 0;
      return;
    }
    if (kept_ < kMaxKept) {
      digits_[kept_++] = kDigitChars[digit];
      scale_ -= in_fraction ? 1 : 0;
    } else {
      sticky_ = sticky_ || digit != 0;
      scale_ += in_fraction ? 0 : 1;
    }
  }

  // Returns the mantissa times 10^exponent (decimal) or 2^exponent (hex).
  float value(bool negative, std::int64_t exponent) const {
    if (kept_ == 0) {
      return negative ? -0.0F : 0.0F;
    }
    const float magnitude = base_ == 10 ? short_decimal(exponent) : -1.0F;
    if (magnitude >= 0.0F) {
      return negative ? -magnitude : magnitude;
    }
    return converted(negative, exponent);
  }

 private:
  static constexpr int kMaxKept = 200;
  static constexpr std::int64_t kExponentLimit = 100000;
  static constexpr const char* kDigitChars = "0123456789abcdef";

  // The common case: at most 7 digits and a power of ten up to 10^10 are
  // exact floats, so one float multiplication or division rounds their
  // product or quotient correctly. Returns -1 when the number is not so.
  float short_decimal(std::int64_t exponent) const {
    static constexpr float kPowersOfTen[] = {1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F,
                                             1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    const std::int64_t power = exponent + scale_;
    if (kept_ > 7 || sticky_ || power < -10 || power > 10) {
      return -1.0F;
    }
    std::int32_t digits = 0;
    for (int i = 0; i < kept_; ++i) {
      digits = digits * 10 + (digits_[i] - '0');
    }
    const auto exact = static_cast<float>(digits);
    return power >= 0 ? exact * kPowersOfTen[power] : exact / kPowersOfTen[-power];
  }

  // Converts any other number with strtof.
  float converted(bool negative, std::int64_t exponent) const {
    // Text of the form [-]DIGITSeN or [-]0xHEXpN, for strtof, which rounds
    // as scanf does: the program never leaves the "C" locale.
    char text[kMaxKept + 32];
    char* end = text;
    if (negative) {
      *end++ = '-';
    }
    const bool hex = base_ == 16;
    if (hex) {
      *end++ = '0';
      *end++ = 'x';
    }
    end = std::copy(digits_, digits_ + kept_, end);
    std::int64_t scale = scale_;
    if (sticky_) {
      *end++ = '1';
      --scale;
    }
    std::int64_t total = exponent + (hex ? 4 * scale : scale);
    // Far beyond these the result is 0 or infinity whatever the digits.
    total = std::clamp<std::int64_t>(total, -kExponentLimit, kExponentLimit);
    *end++ = hex ? 'p' : 'e';
    end = std::to_chars(end, text + sizeof text - 1, total).ptr;
    *end = '\0';
    return std::strtof(text, nullptr);
  }

  int base_;
  char digits_[kMaxKept];  // only the first kept_ are set
  int kept_ = 0;
  std::int64_t scale_ = 0;  // power of the base that scales the kept digits
  bool sticky_ = false;
};

// Adds a digit to an exponent that saturates far beyond any count of digits
// a mantissa can have in practice (2^56 characters). The exponent alone
// must not saturate lower: a long mantissa shifts the point by its count of
// digits, and only the sum of the two decides the value.
std::int64_t add_exponent_digit(std::int64_t exponent, int digit) {
  constexpr std::int64_t kSaturated = std::int64_t{1} << 58;
  return exponent >= kSaturated ? kSaturated : exponent * 10 + digit;
}

}  // namespace

void ReplyText::append(char c) {
  if (head_length < kHeadLength) {
    head[head_length++] = c;
  } else if (tail_length < kTailLength) {
    tail[tail_length++] = c;
  } else {
    std::memmove(tail, tail + 1, kTailLength - 1);
    tail[kTailLength - 1] = c;
    elided = true;
  }
}

ConsoleInput::ConsoleInput(ByteSource& source)
    : source_(source),
      buffer_(static_cast<unsigned char*>(std::malloc(kBlockSize))),
      capacity_(buffer_ != nullptr ? kBlockSize : sizeof fallback_) {
  // The buffer is not on the stack, whose frames stay small; a reader
  // without it works the same, in smaller blocks.
  buffer_ = buffer_ != nullptr ? buffer_ : fallback_;
}

ConsoleInput::~ConsoleInput() {
  if (buffer_ != fallback_) {
    std::free(buffer_);
  }
}

void ConsoleInput::give_back_unread() {
  source_.give_back(end_ - begin_);
  begin_ = end_;
}

// Reads more from the source after what the buffer holds, waiting for it if
// `wait`. Returns whether characters were added. The end and a read error
// are the end from then on: a reply may look one character ahead, and that
// must not wait again.
bool ConsoleInput::fill(bool wait) {
  if (begin_ > kKeptBehind) {
    const std::size_t keep_from = begin_ - kKeptBehind;
    std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
    begin_ -= keep_from;
    end_ -= keep_from;
  }
  if (end_ == capacity_) {
    return false;  // only a quote looks this far ahead
  }
  const SourceRead got = source_.read(buffer_ + end_, capacity_ - end_, wait);
  switch (got.status) {
    case SourceStatus::kBytes:
      end_ += got.count;
      return true;
    case SourceStatus::kNothingYet:
      return false;
    case SourceStatus::kError:
      error_ = got.error;
      ended_ = true;
      return false;
    case SourceStatus::kEnd:
      ended_ = true;
      return false;
  }
  return false;
}

// Called for every character, so kept short enough to inline.
inline int ConsoleInput::next() {
  if (begin_ == end_) [[unlikely]] {
    if (ended_ || !fill(true)) {
      return EOF;
    }
  }
  const int c = buffer_[begin_++];
  if (reply_length_ < static_cast<std::int64_t>(sizeof reply_)) {
    reply_[reply_length_] = static_cast<unsigned char>(c);
  }
  ++reply_length_;
  return c;
}

// Puts back the character that next() has just returned.
void ConsoleInput::put_back(int c) {
  if (c != EOF) {
    --begin_;
    --reply_length_;
  }
}

// Returns the character `offset` places after the next one to read if the
// source has it available now; nothing if it has not, or has ended before.
std::optional<unsigned char> ConsoleInput::peek_now(std::size_t offset) {
  while (end_ - begin_ <= offset) {
    if (ended_ || !fill(false)) {
      return std::nullopt;
    }
  }
  return buffer_[begin_ + offset];
}

int ConsoleInput::read_char() { return next(); }

// Skips white space and starts a new reply with the first other character.
int ConsoleInput::start_reply() {
  int c = next();
  place_ = {is_space(c) || c == EOF, false};
  while (is_space(c)) {
    c = next();
  }
  reply_length_ = c == EOF ? 0 : 1;
  reply_[0] = static_cast<unsigned char>(c);
  return c;
}

Reply ConsoleInput::finish_reply(bool stored, bool exponent_without_digits) {
  // The character that ended a number was read and put back, or the input
  // ended; after a word, only what is available now is looked at.
  const std::optional<unsigned char> following = peek_now();
  const bool followed_by_text = following.has_value() && !is_space(*following);
  if (stored) {
    if (followed_by_text) {
      return Reply::kTrailingText;
    }
    return exponent_without_digits ? Reply::kExponentWithoutDigits : Reply::kNumber;
  }
  if (reply_length_ == 0 && at_end()) {
    return error_ != 0 ? Reply::kReadError : Reply::kEndOfInput;
  }
  return Reply::kNotANumber;
}

ReplyText ConsoleInput::taken_text() const {
  ReplyText text;
  const auto taken = static_cast<std::size_t>(reply_length_);
  if (taken <= sizeof reply_) {
    // A broken word takes the character that broke it, which may be white space.
    for (std::size_t i = 0; i < taken && !is_space(reply_[i]); ++i) {
      text.append(static_cast<char>(reply_[i]));
    }
    return text;
  }
  // Only a number is this long, and it ends right before the next
  // character to read; the buffer keeps its last characters.
  for (std::size_t i = 0; i < ReplyText::kHeadLength; ++i) {
    text.append(static_cast<char>(reply_[i]));
  }
  text.elided = true;
  for (std::size_t i = ReplyText::kTailLength; i > 0; --i) {
    text.append(static_cast<char>(buffer_[begin_ - i]));
  }
  return text;
}

ReplyText ConsoleInput::reply_text() {
  ReplyText text = taken_text();
  if (place_.took_space) {
    return text;  // the read took the white space that ended the reply
  }
  for (std::size_t offset = 0;; ++offset) {
    const std::optional<unsigned char> c = peek_now(offset);
    if (!c.has_value() || is_space(*c)) {
      return text;
    }
    if (offset == kQuoteLookLimit) {
      text.cut = true;
      return text;
    }
    text.append(static_cast<char>(*c));
  }
}

// Matches the letters of `rest` without regard to case; as scanf does, a
// character that does not match is consumed.
bool ConsoleInput::match_word(const char* rest) {
  for (; *rest != '\0'; ++rest) {
    const int c = next();
    if (to_lower(c) != *rest) {
      place_.took_space = is_space(c) || c == EOF;
      return false;
    }
  }
  return true;
}

bool ConsoleInput::convert_int(int& value) {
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
// inf, the i of infinity is looked for only if it is at hand.
bool ConsoleInput::read_word(int c, bool negative, float& value) {
  if (to_lower(c) == 'n') {
    if (!match_word("an")) {
      return false;
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    value = negative ? -nan : nan;
    return true;
  }
  if (!match_word("nf")) {
    return false;
  }
  const std::optional<unsigned char> following = peek_now();
  if (following.has_value() && to_lower(*following) == 'i') {
    (void)next();
    if (!match_word("nity")) {
      return false;
    }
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
bool ConsoleInput::convert_float(float& value, bool& exponent_without_digits) {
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
    return read_word(c, negative, value);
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
  Mantissa mantissa(hex ? 16 : 10);
  bool got_dot = false;
  for (;; c = next()) {
    if (hex ? is_hex_digit(c) : is_digit(c)) {
      mantissa.add_digit(digit_value(c), got_dot);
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
  value = mantissa.value(negative, exponent);
  return true;
}

Reply ConsoleInput::read_int(int& value) {
  const bool stored = convert_int(value);
  return finish_reply(stored, false);
}

Reply ConsoleInput::read_float(float& value) {
  bool exponent_without_digits = false;
  const bool stored = convert_float(value, exponent_without_digits);
  return finish_reply(stored, exponent_without_digits);
}
