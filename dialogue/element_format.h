#ifndef MATINV_DIALOGUE_ELEMENT_FORMAT_H
#define MATINV_DIALOGUE_ELEMENT_FORMAT_H

#include <cstddef>

// Room for the longest field: -FLT_MAX has 39 integer digits.
inline constexpr std::size_t kElementFieldMax = 48;

// Writes `value` into `field` exactly as printf's "%10.3f " writes it widened
// to double, but a NaN always as "nan", without sign. Returns the number of
// characters written (no terminator).
std::size_t format_element(float value, char* field);

#endif  // MATINV_DIALOGUE_ELEMENT_FORMAT_H
