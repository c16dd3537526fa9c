// The layout "%10.3f " of an element.
#ifndef MATINV_NUMBER_TEXT_ELEMENT_FORMAT_H
#define MATINV_NUMBER_TEXT_ELEMENT_FORMAT_H

#include <cstddef>

// Room for the longest field: -FLT_MAX has 39 integer digits.
inline constexpr std::size_t kElementFieldMax = 48;

// Writes `value` into `field`, which must have room for kElementFieldMax
// characters, exactly as a C99 printf's "%10.3f " writes it
// widened to double: right-aligned in ten characters or more, three decimals
// rounded to nearest with ties to even from the exact binary value, a minus
// sign for every negative value (zero included), "inf" and "-inf" for the
// infinities, then one space. Every NaN is written as "nan", without sign.
// The text is the formatter's own, not the C library's, so its bytes are the
// same on every C library. Returns the number of characters written (no
// terminator).
std::size_t format_element(float value, char* field);

#endif  // MATINV_NUMBER_TEXT_ELEMENT_FORMAT_H
