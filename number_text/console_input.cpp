#include "console_input.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <limits>

#if defined(_WIN32)
#include <sys/stat.h>
#elif __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

bool is_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool is_digit(int c) { return c >= '0' && c <= '9'; }
int to_lower(int c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }
bool is_hex_digit(int c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'f'); }
int digit_value(int c) { return is_digit(c) ? c - '0' : to_lower(c) - 'a' + 10; }

// Whether reading `in` can ever make the program wait: a regular file
// cannot, a terminal or a pipe can, and so can a stream of unknown kind.
bool input_can_wait(std::FILE* in) {
#if defined(_WIN32)
  struct _stat status {};
  const int fd = _fileno(in);
  return fd < 0 || _fstat(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG;
#elif __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
  struct stat status {};
  const int fd = fileno(in);
  return fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
#else
  (void)in;
  return true;
#endif
}

// Reads one character: without taking the stream's lock where POSIX or the
// Windows runtime offer that, since the program reads from one thread.
int get_char(std::FILE* in) {
#if defined(_WIN32)
  return _getc_nolock(in);
#elif defined(_POSIX_VERSION)
  return getc_unlocked(in);
#else
  return std::getc(in);
#endif
}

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

ConsoleInput::ConsoleInput(std::FILE* in, std::FILE* prompts)
    : in_(in), prompts_(prompts), can_wait_(input_can_wait(in)) {}

// Called for every character, so kept short enough to inline.
inline int ConsoleInput::next() {
  int c = EOF;
  if (pending_count_ > 0) [[unlikely]] {
    c = pending_[--pending_count_];
  } else if (!at_end_) [[likely]] {
    c = get_char(in_);
    // The end stays the end, whatever the C library does after it: a reply
    // may look one character ahead, and that must not wait at a console.
    at_end_ = c == EOF;
  }
  if (c != EOF) {
    if (reply_length_ < static_cast<std::int64_t>(ReplyText::kMaxLength)) {
      reply_[reply_length_] = static_cast<unsigned char>(c);
    }
    ++reply_length_;
  }
  return c;
}

void ConsoleInput::put_back(int c) {
  if (c != EOF) {
    pending_[pending_count_++] = static_cast<unsigned char>(c);
    --reply_length_;
  }
}

int ConsoleInput::peek() {
  const int c = next();
  put_back(c);
  return c;
}

void ConsoleInput::show_prompts() {
  if (can_wait_) {
    std::fflush(prompts_);
  }
}

int ConsoleInput::read_char() {
  show_prompts();
  return next();
}

// Skips white space and starts a new reply with the first other character.
int ConsoleInput::start_reply() {
  int c = next();
  while (is_space(c)) {
    c = next();
  }
  reply_length_ = c == EOF ? 0 : 1;
  reply_[0] = static_cast<unsigned char>(c);
  return c;
}

Reply ConsoleInput::finish_reply(bool stored) {
  const int following = peek();
  if (stored) {
    return following == EOF || is_space(following) ? Reply::kNumber : Reply::kTrailingText;
  }
  return reply_length_ == 0 && following == EOF ? Reply::kEndOfInput : Reply::kNotANumber;
}

ReplyText ConsoleInput::last_reply_text() {
  ReplyText text;
  const auto kept = static_cast<std::size_t>(
      std::min<std::int64_t>(reply_length_, static_cast<std::int64_t>(ReplyText::kMaxLength)));
  std::copy(reply_, reply_ + kept, text.chars);
  text.length = kept;
  text.consumed = kept;
  if (reply_length_ > static_cast<std::int64_t>(kept)) {
    text.cut = true;
    return text;
  }
  // Read on to the next white space, one character further than fits so as
  // to know whether the reply goes on, then put it all back (which leaves
  // the reply's own length as it was).
  int ahead[ReplyText::kMaxLength + 1];
  std::size_t count = 0;
  while (count < ReplyText::kMaxLength - kept + 1) {
    const int c = next();
    if (c == EOF) {
      break;
    }
    ahead[count++] = c;
    if (is_space(c)) {
      break;
    }
  }
  for (std::size_t i = 0; i < count && !is_space(ahead[i]); ++i) {
    if (text.length == ReplyText::kMaxLength) {
      text.cut = true;
      break;
    }
    text.chars[text.length++] = static_cast<char>(ahead[i]);
  }
  while (count > 0) {
    put_back(ahead[--count]);
  }
  return text;
}

// Matches the letters of `rest` without regard to case; as scanf does, a
// character that does not match is consumed.
bool ConsoleInput::match_word(const char* rest) {
  for (; *rest != '\0'; ++rest) {
    if (to_lower(next()) != *rest) {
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

bool ConsoleInput::convert_float(float& value) {
  int c = start_reply();
  if (c == EOF) {
    return false;
  }
  const bool negative = c == '-';
  if (c == '-' || c == '+') {
    c = next();
    if (c == EOF) {
      return false;
    }
  }

  if (to_lower(c) == 'n') {
    if (!match_word("an")) {
      return false;
    }
    value = negative ? -std::numeric_limits<float>::quiet_NaN()
                     : std::numeric_limits<float>::quiet_NaN();
    return true;
  }
  if (to_lower(c) == 'i') {
    if (!match_word("nf")) {
      return false;
    }
    c = next();
    if (to_lower(c) == 'i') {
      if (!match_word("nity")) {
        return false;
      }
    } else {
      put_back(c);
    }
    value =
        negative ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return true;
  }

  // A hexadecimal number starts with 0x; the 0 is a digit of its own.
  bool hex = false;
  bool got_digit = false;
  if (c == '0') {
    c = next();
    if (to_lower(c) == 'x') {
      hex = true;
      c = next();
    } else {
      got_digit = true;
    }
  }
  const bool leading_zero = got_digit || hex;
  Mantissa mantissa(hex ? 16 : 10);
  const char exponent_char = hex ? 'p' : 'e';
  bool got_dot = false;
  bool got_exponent_char = false;
  bool got_exponent_digit = false;
  bool exponent_negative = false;
  bool just_after_exponent_char = false;
  std::int64_t exponent = 0;
  int mantissa_chars = 0;  // characters after "0x" or the sign, before the exponent

  for (;; c = next()) {
    const bool after_exponent_char = just_after_exponent_char;
    just_after_exponent_char = false;
    if (got_exponent_char && is_digit(c)) {
      exponent = add_exponent_digit(exponent, c - '0');
      got_exponent_digit = true;
    } else if (!got_exponent_char && (hex ? is_hex_digit(c) : is_digit(c))) {
      mantissa.add_digit(digit_value(c), got_dot);
      got_digit = true;
      ++mantissa_chars;
    } else if (after_exponent_char && (c == '-' || c == '+')) {
      exponent_negative = c == '-';
    } else if (got_digit && !got_exponent_char && to_lower(c) == exponent_char) {
      got_exponent_char = true;
      just_after_exponent_char = true;
    } else if (c == '.' && !got_dot && !got_exponent_char) {
      got_dot = true;
      ++mantissa_chars;
    } else {
      put_back(c);
      break;
    }
  }

  // "0x" alone is no number; otherwise the number needs a digit, and the
  // 0 of the prefix counts as one.
  if (hex && mantissa_chars == 0) {
    return false;
  }
  if (!got_digit && !leading_zero) {
    return false;
  }
  // An exponent without digits is not part of the number, though consumed.
  const std::int64_t applied_exponent =
      got_exponent_digit ? (exponent_negative ? -exponent : exponent) : 0;
  value = mantissa.value(negative, applied_exponent);
  return true;
}

Reply ConsoleInput::read_int(int& value) {
  show_prompts();
  return finish_reply(convert_int(value));
}

Reply ConsoleInput::read_float(float& value) {
  show_prompts();
  return finish_reply(convert_float(value));
}
