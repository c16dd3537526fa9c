#include <cstdio>

#include "command_line.h"
#include "dialogue.h"
#include "input_source.h"

// matinv: asks for a square matrix on the console, prints its inverse and the
// product of the matrix with its inverse as a check. Its only arguments are
// --help and --version.
int main(int argc, char* argv[]) {
  if (argc > 1) {
    return static_cast<int>(answer_arguments(argv + 1, argc - 1, stdout, stderr));
  }
  InputSource in(stdin, stdout);
  return static_cast<int>(run_dialogue(in, stdout, stderr));
}
