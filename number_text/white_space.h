// scanf's white space.
#ifndef MATINV_NUMBER_TEXT_WHITE_SPACE_H
#define MATINV_NUMBER_TEXT_WHITE_SPACE_H

// Returns whether `c` is white space as scanf's conversions skip it in the
// "C" locale: space, \t, \n, \v, \f, \r.
inline bool is_white_space(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

#endif  // MATINV_NUMBER_TEXT_WHITE_SPACE_H
