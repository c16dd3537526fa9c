#ifndef MATINV_DIALOGUE_DIALOGUE_H
#define MATINV_DIALOGUE_DIALOGUE_H

#include <cstdio>

// Exit statuses of the program.
enum class ExitStatus {
  kCompleted = 0,     // the inverse and the check were printed
  kSingular = 1,      // matrix A has no inverse
  kOutputError = 2,   // writing the results failed
  kInputProblem = 3,  // a reply was not cleanly a number
  kUsage = 4,         // the command line was not understood
};

// Runs one whole dialogue: asks on `out` for the dimension and the elements
// of matrix A, reads them from `in`, echoes A, prints its inverse and the
// product of A with the inverse, then reads two closing characters.
// Diagnostics go to `err`, one line each. Returns the exit status.
//
// `in` is read through its file descriptor where it has one, past the
// FILE's own buffer, so nothing may have been read through the FILE before;
// input read but not taken goes back to a regular file at the end.
ExitStatus run_dialogue(std::FILE* in, std::FILE* out, std::FILE* err);

#endif  // MATINV_DIALOGUE_DIALOGUE_H
