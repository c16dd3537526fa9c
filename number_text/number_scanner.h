// Numbers scanned as scanf's %d and %f scan them.
#ifndef MATINV_NUMBER_TEXT_NUMBER_SCANNER_H
#define MATINV_NUMBER_TEXT_NUMBER_SCANNER_H

#include "byte_reader.h"
#include "float_conversion.h"
#include "reply_text.h"

// How a read of a number ended.
enum class Reply {
  kNumber,                 // a number, then white space or the end of the input
  kTrailingText,           // a number, then other text, which is left unread
  kExponentWithoutDigits,  // a number whose exponent has no digits ("1e",
                           // "2.5E+"): the part before it was stored
  kNotANumber,             // no number here; nothing was stored
  kEndOfInput,             // the input ended before any text; nothing was stored
  kReadError,              // the input could not be read; nothing was stored
};

// Returns whether a read that ended with `reply` stored a value.
inline bool stored_a_number(Reply reply) {
  return reply == Reply::kNumber || reply == Reply::kTrailingText ||
         reply == Reply::kExponentWithoutDigits;
}

// Where the last reply stood among the words of the input.
struct ReplyPlace {
  bool after_space = false;  // white space or the end came before its text
  bool took_space = false;   // the read took the white space after it, or met the end
};

// Reads numbers as scanf's "%d" and "%f" read them (in glibc's reading of
// C99), character for character, from a ByteReader:
//   - Consumed: white space (space, \t, \n, \v, \f, \r), then the longest
//     text that is a number or the start of one. For "%d": a sign, decimal
//     digits. For "%f": a sign, then decimal digits with a point and an
//     exponent (e, a sign, digits), or 0x, hexadecimal digits with a point
//     and a binary exponent (p, a sign, digits), or inf, infinity or nan in
//     any case; each part after the first digit optional.
//   - Left unread: the first character that cannot continue the number. A
//     character that breaks a word ("nax") is consumed with it, and so is a
//     sign or a point read before a character that is no digit.
//   - Stored: the value rounded to the nearest float, ties to even, or an
//     infinity or a zero beyond the range of float; for "%d", saturated to
//     the range of int. A failed read stores nothing.
// Numbers of any length are read in bounded memory. The scanning and the
// common short decimals are the scanner's own; other numbers are rounded by
// strtof on text the scanner builds, which glibc and MinGW-w64 round
// correctly. So the same text gives the same values on each of them.
//
// After a number it waits for the character that ends it wherever a
// formatted read looks at one (after digits, points, exponents and inf),
// and nowhere else. After nan and infinity, which cannot go on, it looks at
// nothing: the read is unsettled, and settle() tells, once the next
// character is read, whether other text followed the word directly. So the
// same bytes read the same however they arrive, and no read waits where
// scanf would not.
class NumberScanner {
 public:
  explicit NumberScanner(ByteReader& reader) : reader_(reader) {}

  // Like fscanf(in, "%d", &value), which stores a value where the reply is
  // one of those that stored_a_number() accepts.
  Reply read_int(int& value);
  // Like fscanf(in, "%f", &value), likewise.
  Reply read_float(float& value);
  // Reads as read_float does, but converts nothing: only exact_value()
  // tells the number, where it is one of digits.
  Reply read_digits();

  // Returns whether the last read stored nan or infinity and has not told
  // what follows it: it returned kNumber, which may yet be kTrailingText.
  bool unsettled() const { return unsettled_; }
  // Reads the character after the word of an unsettled read, waiting for it
  // as the next read would, leaves it unread, and returns the read's true
  // reply: kTrailingText where other text follows directly, else kNumber.
  Reply settle();

  // The text that the last read took, from its first character that is not
  // white space.
  const TakenText& taken() const { return taken_; }
  ReplyPlace last_reply_place() const { return place_; }
  // How the value the last read_float stored differs from its text; exact
  // for inf, infinity, nan and a read that stored nothing.
  const TextDeviation& deviation() const { return deviation_; }
  // The exact value of the number the last read_float stored, where it was
  // one of digits (not nan or infinity); it refers to the scanner's own
  // digits, until the next read.
  TextValue exact_value() const { return mantissa_.exact_value(negative_, exponent_); }
  ByteReader& reader() const { return reader_; }

 private:
  int next();
  void put_back(int c);
  int start_reply();
  bool convert_int(int& value);
  bool read_word(int c, bool negative, float& value, bool& complete);
  bool match_word(const char* rest);
  bool convert_float(float& value, bool& exponent_without_digits, bool& complete_word);
  Reply finish_reply(bool stored, bool exponent_without_digits, bool complete);

  ByteReader& reader_;
  TakenText taken_;
  ReplyPlace place_;
  TextDeviation deviation_;
  // The digits, the sign and the exponent of the last "%f" number.
  Mantissa mantissa_{10};
  bool negative_ = false;
  std::int64_t exponent_ = 0;
  bool convert_ = true;  // read_float, not read_digits
  bool unsettled_ = false;
};

#endif  // MATINV_NUMBER_TEXT_NUMBER_SCANNER_H
