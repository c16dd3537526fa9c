// The program's entry: the command line, then the dialogue over standard input.
#include <cstdio>

#include "command_line.h"
#include "dialogue.h"
#include "input_source.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check; --exact and
// --fractions print the exact inverse instead.
int main(int argc, char* argv[]) {
  const CommandLine command = read_command_line(argv + 1, argc - 1, stdout, stderr);
  if (!command.run_dialogue) {
    return static_cast<int>(command.status);
  }
  InputSource in(stdin, stdout);
  return static_cast<int>(run_dialogue(in, stdout, stderr, command.options));
}
