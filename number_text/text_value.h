// Numbers read again from their kept texts, for their exact values.
#ifndef MATINV_NUMBER_TEXT_TEXT_VALUE_H
#define MATINV_NUMBER_TEXT_TEXT_VALUE_H

#include <string_view>

#include "byte_reader.h"
#include "float_conversion.h"
#include "number_scanner.h"

// Reads numbers again as the scanner read them, from their texts (of reads
// that stored a number, quoted whole) one after another with white space
// between, for their exact values: the scanner's own parse, run again only
// where an exact value is wanted, so that reading keeps no more than the
// texts.
class TextValueReader {
 public:
  explicit TextValueReader(std::string_view texts) : source_(texts), scanner_(reader_) {}

  // Sets `value` to the exact value of the next number, with its digits
  // copied into `digits`, which has room for as many characters as its
  // text. Returns false where it is no number of digits (nan, an
  // infinity), or there is none.
  bool next(char* digits, TextValue& value);

 private:
  // The bytes of the texts, then the end.
  class TextSource final : public ByteSource {
   public:
    explicit TextSource(std::string_view text) : text_(text) {}
    SourceRead read(unsigned char* into, std::size_t size, bool wait) override;
    void give_back(std::size_t /*count*/) override {}

   private:
    std::string_view text_;
  };

  TextSource source_;
  ByteReader reader_{source_};
  NumberScanner scanner_;
};

// Returns whether two complete exact values of texts in the same base are
// the same number: "1.000000120" and "1.00000012" are, "0.5" and "5e-1"
// too, and "-0" and "0.000" (the sign of zero is no digit). Values in
// different bases, or incomplete ones, count as different.
bool same_number(const TextValue& a, const TextValue& b);

#endif  // MATINV_NUMBER_TEXT_TEXT_VALUE_H
