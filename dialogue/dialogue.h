#ifndef MATINV_DIALOGUE_DIALOGUE_H
#define MATINV_DIALOGUE_DIALOGUE_H

#include <cstdio>

// Exit statuses of a run.
inline constexpr int EXIT_COMPLETED = 0;      // the inverse and the check were printed
inline constexpr int EXIT_SINGULAR = 1;       // matrix A has no inverse
inline constexpr int EXIT_OUTPUT_ERROR = 2;   // writing the results failed
inline constexpr int EXIT_INPUT_PROBLEM = 3;  // a reply was not cleanly a number
inline constexpr int EXIT_USAGE = 4;          // the command line was not understood

// Runs one whole dialogue: asks on `out` for the dimension and the elements
// of matrix A, reads them from `in`, echoes A, prints its inverse and the
// product of A with the inverse, then reads two closing characters.
// Diagnostics go to `err`, one line each. Returns one of the exit statuses.
int run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err);

#endif  // MATINV_DIALOGUE_DIALOGUE_H
