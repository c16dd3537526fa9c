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

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#define MATINV_WINDOWS_IO 1
#elif __has_include(<sys/stat.h>) && __has_include(<unistd.h>)
#include <sys/stat.h>
#include <unistd.h>
#define MATINV_POSIX_IO 1
#endif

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

// Returns the file descriptor of `in`, or -1 where it has none (a memory
// stream) or the platform offers no descriptors.
int descriptor_of(std::FILE* in) {
#if defined(MATINV_WINDOWS_IO)
  return _fileno(in);
#elif defined(MATINV_POSIX_IO)
  return fileno(in);
#else
  (void)in;
  return -1;
#endif
}

// Whether reading descriptor `fd` can ever make the program wait: a regular
// file cannot, a terminal or a pipe can, and so can input of unknown kind.
bool input_can_wait(int fd) {
#if defined(MATINV_WINDOWS_IO)
  struct _stat status {};
  return fd < 0 || _fstat(fd, &status) != 0 || (status.st_mode & _S_IFMT) != _S_IFREG;
#elif defined(MATINV_POSIX_IO)
  struct stat status {};
  return fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
#else
  (void)fd;
  return true;
#endif
}

// Reads up to `size` bytes from descriptor `fd` into `into`, as read(2)
// does: returns how many, 0 at the end of the input, -1 with errno set.
std::ptrdiff_t read_block(int fd, unsigned char* into, std::size_t size) {
#if defined(MATINV_WINDOWS_IO)
  return _read(fd, into, static_cast<unsigned>(size));
#elif defined(MATINV_POSIX_IO)
  ssize_t got = 0;
  do {
    got = read(fd, into, size);
  } while (got < 0 && errno == EINTR);
  return got;
#else
  (void)fd, (void)into, (void)size;
  errno = ENOSYS;
  return -1;
#endif
}

// Moves the offset of descriptor `fd` back by `count` bytes.
void seek_back(int fd, std::size_t count) {
#if defined(MATINV_WINDOWS_IO)
  (void)_lseeki64(fd, -static_cast<long long>(count), SEEK_CUR);
#elif defined(MATINV_POSIX_IO)
  (void)lseek(fd, -static_cast<off_t>(count), SEEK_CUR);
#else
  (void)fd, (void)count;
#endif
}

// Reads one character from a stream without a descriptor: without taking
// the stream's lock where POSIX or the Windows runtime offer that, since the
// program reads from one thread.
int get_char(std::FILE* in) {
#if defined(MATINV_WINDOWS_IO)
  return _getc_nolock(in);
#elif defined(MATINV_POSIX_IO)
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
    : in_(in), prompts_(prompts), fd_(descriptor_of(in)), can_wait_(input_can_wait(fd_)) {}

void ConsoleInput::give_back_unread() {
  if (fd_ >= 0 && !can_wait_ && end_ > begin_) {
    seek_back(fd_, end_ - begin_);
    begin_ = end_;
  }
}

// Reads more input after what is at hand, keeping the last character taken
// so that it can be put back. Returns false at the end of the input or on a
// read error, which count as the end from then on.
bool ConsoleInput::read_more() {
  if (begin_ > 1) {
    const std::size_t keep_from = begin_ - 1;
    std::memmove(buffer_, buffer_ + keep_from, end_ - keep_from);
    begin_ -= keep_from;
    end_ -= keep_from;
  }
  if (fd_ < 0) {
    const int c = get_char(in_);
    if (c != EOF) {
      buffer_[end_++] = static_cast<unsigned char>(c);
      return true;
    }
    read_error_ = std::ferror(in_) != 0 ? (errno != 0 ? errno : EIO) : 0;
    at_end_ = true;
    return false;
  }
  const std::ptrdiff_t got = read_block(fd_, buffer_ + end_, kBufferSize - end_);
  if (got > 0) {
    end_ += static_cast<std::size_t>(got);
    return true;
  }
  // The end stays the end, whatever a terminal would deliver after it: a
  // reply may look one character ahead, and that must not wait again.
  read_error_ = got < 0 ? errno : 0;
  at_end_ = true;
  return false;
}

// Called for every character, so kept short enough to inline.
inline int ConsoleInput::next() {
  if (begin_ == end_) [[unlikely]] {
    if (at_end_) {
      return EOF;
    }
    // Nothing is at hand, so the read may wait: the prompts go out first.
    if (can_wait_) {
      std::fflush(prompts_);
    }
    if (!read_more()) {
      return EOF;
    }
  }
  const int c = buffer_[begin_++];
  if (reply_length_ < static_cast<std::int64_t>(ReplyText::kMaxLength)) {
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

// Returns the character `offset` places after the next one to read if it is
// at hand, EOF if the input ends before it, and kNothingAtHand if it would
// have to be waited for. A regular file never waits: it is read on.
int ConsoleInput::peek_at_hand(std::size_t offset) {
  while (end_ - begin_ <= offset) {
    if (at_end_) {
      return EOF;
    }
    if (can_wait_) {
      return kNothingAtHand;
    }
    if (!read_more()) {
      return EOF;
    }
  }
  return buffer_[begin_ + offset];
}

int ConsoleInput::read_char() { return next(); }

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

Reply ConsoleInput::finish_reply(bool stored, bool exponent_without_digits) {
  // The character that ended a number was read and put back, or the input
  // ended; after a word, only what is at hand is looked at.
  const int following = peek_at_hand();
  const bool followed_by_text =
      following != EOF && following != kNothingAtHand && !is_space(following);
  if (stored) {
    if (followed_by_text) {
      return Reply::kTrailingText;
    }
    return exponent_without_digits ? Reply::kExponentWithoutDigits : Reply::kNumber;
  }
  if (reply_length_ == 0 && following == EOF) {
    return read_error_ != 0 ? Reply::kReadError : Reply::kEndOfInput;
  }
  return Reply::kNotANumber;
}

ReplyText ConsoleInput::last_reply_text() {
  ReplyText text;
  const auto kept = static_cast<std::size_t>(
      std::min<std::int64_t>(reply_length_, static_cast<std::int64_t>(ReplyText::kMaxLength)));
  // What the read took, up to white space: a broken word takes the
  // character that broke it, which may be one.
  while (text.length < kept && !is_space(reply_[text.length])) {
    text.chars[text.length] = static_cast<char>(reply_[text.length]);
    ++text.length;
  }
  text.consumed = text.length;
  if (text.length < kept) {
    return text;
  }
  if (reply_length_ > static_cast<std::int64_t>(kept)) {
    text.cut = true;
    return text;
  }
  // Then what is at hand up to white space; a reply that goes on beyond
  // what is at hand is quoted as far as it is.
  for (std::size_t offset = 0;; ++offset) {
    const int c = peek_at_hand(offset);
    if (c == EOF || c == kNothingAtHand || is_space(c)) {
      break;
    }
    if (text.length == ReplyText::kMaxLength) {
      text.cut = true;
      break;
    }
    text.chars[text.length++] = static_cast<char>(c);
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
  if (to_lower(peek_at_hand()) == 'i') {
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
