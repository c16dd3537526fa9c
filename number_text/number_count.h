// A count of the numbers in a text, such as what follows a matrix's last element.
#ifndef MATINV_NUMBER_TEXT_NUMBER_COUNT_H
#define MATINV_NUMBER_TEXT_NUMBER_COUNT_H

#include <cstddef>
#include <string_view>

#include "white_space.h"

// Counts the words of a text, fed in pieces, that a %f read would take a
// number from: an optional sign, then a digit, a point and a digit, or
// "inf" or "nan" in any case.
class NumberCounter {
 public:
  void feed(std::string_view text) {
    for (const char c : text) {
      if (is_white_space(static_cast<unsigned char>(c))) {
        end_word();
      } else if (start_length_ < sizeof start_) {
        start_[start_length_++] = c;
      }
    }
  }
  // The count, with the last word ended.
  std::size_t count() {
    end_word();
    return count_;
  }
  // The count of the words that have ended, for a text cut short: its last
  // word may go on.
  std::size_t count_of_ended_words() const { return count_; }

 private:
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }
  static char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

  void end_word() {
    std::string_view word(start_, start_length_);
    start_length_ = 0;
    if (!word.empty() && (word[0] == '+' || word[0] == '-')) {
      word.remove_prefix(1);
    }
    if (word.empty()) {
      return;
    }
    const bool digits =
        is_digit(word[0]) || (word.size() > 1 && word[0] == '.' && is_digit(word[1]));
    const bool named = word.size() >= 3 &&
                       ((lower(word[0]) == 'i' && lower(word[1]) == 'n' && lower(word[2]) == 'f') ||
                        (lower(word[0]) == 'n' && lower(word[1]) == 'a' && lower(word[2]) == 'n'));
    count_ += digits || named ? 1 : 0;
  }

  char start_[4] = {};  // a word's first characters, which tell
  std::size_t start_length_ = 0;
  std::size_t count_ = 0;
};

#endif  // MATINV_NUMBER_TEXT_NUMBER_COUNT_H
