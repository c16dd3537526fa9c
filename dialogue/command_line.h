// The command line: what the arguments ask for, and the answers to --help and --version.
#ifndef MATINV_DIALOGUE_COMMAND_LINE_H
#define MATINV_DIALOGUE_COMMAND_LINE_H

#include <cstdio>

#include "dialogue_options.h"
#include "exit_status.h"

// What the command line comes to: a dialogue to run, with its options, or
// an answer already given, with its exit status.
struct CommandLine {
  bool run_dialogue = true;
  DialogueOptions options;
  // The file to read the matrix from; null (or "-") for standard input.
  const char* file = nullptr;
  ExitStatus status = ExitStatus::kCompleted;
};

// Reads the command-line arguments `arguments`, `count` of them after the
// program's name: "--exact" and "--fractions" set the dialogue's options
// (the later wins); one operand names the file to read ("-" standard
// input), and after "--" every argument is an operand; "--help" writes the
// usage, whatever else is asked, or else "--version" the version, on
// `out`, and no dialogue runs; an unknown option, an empty argument or a
// second operand gets one line on `err`, with the status kUsage.
CommandLine read_command_line(const char* const* arguments, int count, std::FILE* out,
                              std::FILE* err);

#endif  // MATINV_DIALOGUE_COMMAND_LINE_H
