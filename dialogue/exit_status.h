// The exit statuses of a run.
#ifndef MATINV_DIALOGUE_EXIT_STATUS_H
#define MATINV_DIALOGUE_EXIT_STATUS_H

// Exit statuses of the program.
enum class ExitStatus {
  kCompleted = 0,     // the inverse and the check were printed
  kSingular = 1,      // no inverse of matrix A could be computed
  kOutputError = 2,   // writing the results failed
  kInputProblem = 3,  // a reply was not cleanly a number, or the input could not be read
  kUsage = 4,         // the command line was not understood
  kOutOfMemory = 5,   // memory ran out in exact arithmetic, and the run ended there
};

#endif  // MATINV_DIALOGUE_EXIT_STATUS_H
