#ifndef MATINV_DIALOGUE_COMMAND_LINE_H
#define MATINV_DIALOGUE_COMMAND_LINE_H

#include <cstdio>

#include "exit_status.h"

// Answers the command-line arguments `arguments`, `count` of them after the
// program's name: "--help" writes the usage and "--version" the version on
// `out`; anything else gets one line on `err`. Returns the exit status. With
// no arguments there is nothing to answer: the dialogue runs instead.
ExitStatus answer_arguments(const char* const* arguments, int count, std::FILE* out,
                            std::FILE* err);

#endif  // MATINV_DIALOGUE_COMMAND_LINE_H
