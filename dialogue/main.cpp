#include <cstdio>

#include "command_line.h"
#include "dialogue.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check. Its only arguments are
// --help and --version.
int main(int argc, char* argv[]) {
  const ExitStatus status = argc > 1 ? answer_arguments(argv + 1, argc - 1, stdout, stderr)
                                     : run_dialogue(stdin, stdout, stderr);
  return static_cast<int>(status);
}
