#ifndef MATINV_NUMBER_TEXT_DECIMAL_VALUE_H
#define MATINV_NUMBER_TEXT_DECIMAL_VALUE_H

#include <string_view>

// Returns whether two decimal texts (an optional sign, digits with at most
// one point, an optional exponent of e or E) denote the same number:
// "1.000000120" and "1.00000012" do, "0.5" and "5e-1" too. False where
// either is no such text (hexadecimal, a word) or has more than 40 digits.
bool same_decimal_value(std::string_view a, std::string_view b);

#endif  // MATINV_NUMBER_TEXT_DECIMAL_VALUE_H
